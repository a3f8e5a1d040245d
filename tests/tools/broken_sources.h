// The built-in sources each broken in one place: what was written there,
// what the break writes instead, the diagnostic it brings, and what its
// quick fix writes. The language server's quick fixes and `check --fix` are
// tried on the same table; `check --fix` writes only the mends that keep the
// author's intent beyond doubt, and leaves the others to the editor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "scenario/builtin_texts.h"
#include "scenario/text_file.h"

namespace scenario::testing {

struct BrokenSource {
  const char* what;
  bool in_line_source;    // else in the train source
  std::string_view was;   // the first text of the source so written
  std::string_view broken;
  int32_t code;           // the diagnostic the break brings
  std::string_view title;  // part of the mend's title
  std::string_view mended;  // what the mend writes in place of the break
  bool by_check_fix;       // check --fix applies it; else it is left for the editor
  // The mend writes what the compile already makes of the break: the
  // compiled files stay those of the broken source.
  bool as_stored = false;
};

// The stations at 4200 m and 11500 m, each on its own line.
inline constexpr std::string_view kTwoStations =
    "stazione,    4200,  2,  200,  1, 0, 0,  1,1,0,  2,1,1,    1,  12,13, 0, Corvale Borgo\r\n"
    "stazione,   11500,  4,  400,  0, 0, 0,  1,1,0,  2,5,1,    1,  12,20, 0, Sant'Ilario\r\n";
inline constexpr std::string_view kTwoStationsSwapped =
    "stazione,   11500,  4,  400,  0, 0, 0,  1,1,0,  2,5,1,    1,  12,20, 0, Sant'Ilario\r\n"
    "stazione,    4200,  2,  200,  1, 0, 0,  1,1,0,  2,1,1,    1,  12,13, 0, Corvale Borgo\r\n";

inline constexpr BrokenSource kBrokenSources[] = {
    {"a comma missing after the keyword", false, "segnale,    1800,", "segnale    1800,", 302, "comma",
     "segnale,    1800,", true},
    {"a space before a comma", true, "pendenza,  1200,   5", "pendenza,  1200 ,   5", 301, "space",
     "pendenza,  1200,   5", true},
    {"a misspelt keyword", false, "aderenza,    9250,", "adherenza,    9250,", 307, "\"aderenza\"",
     "aderenza,    9250,", true},
    {"a signal between 50 m marks", false, "segnale,    2800,", "segnale,    2810,", 311, "2800 m",
     "segnale,    2800,", true, true},
    {"a slowdown ending between 50 m marks", false, "rallentamento,    9250,    80,  800,",
     "rallentamento,    9250,    80,  810,", 311, "length of 800 m", "rallentamento,    9250,    80,  800,", true, true},
    {"a speed off the 5 km/h step", false, "velocita,    7600,   130", "velocita,    7600,   132", 312, "130 km/h",
     "velocita,    7600,   130", true, true},
    {"a signal time the format changes", false, "2,1,1, 115", "2,1,1, 50", 313, "101", "2,1,1, 101", true, true},
    // A value out of range may be a slip of another kind (300 for 30): the
    // nearest value in range would hide it.
    {"an adhesion beyond its range", false, "aderenza,    9250,    80", "aderenza,    9250,    300", 310,
     "255, the largest aderenza", "aderenza,    9250,    255", false},
    {"a gradient beyond its range", true, "pendenza,  11200,   0", "pendenza,  11200,   300", 310,
     "155 per mille, the largest pendenza", "pendenza,  11200,   155", false},
    {"a station position off the 50 m step", false, "stazione,    4200,", "stazione,    4210,", 8, "4200",
     "stazione,    4200,", false},
    {"a station length off the 100 m step", false, "stazione,    4200,  2,  200,", "stazione,    4200,  2,  230,", 9,
     "200", "stazione,    4200,  2,  200,", false},
    {"a repetition start off the 50 m step", true, "ripetizione segnali 9 codici,    11000,",
     "ripetizione segnali 9 codici,    11010,", 3, "11000", "ripetizione segnali 9 codici,    11000,", false},
    // 0 is what is stored, but the slip may be the left form.
    {"a signal time a left form other than 2 does not keep", false, "segnale,   14600,   1, 5, 0,  0, 0,    1,  4,0,0, 0",
     "segnale,   14600,   1, 5, 0,  0, 0,    1,  4,0,0, 120", 313, "write 0, the time value stored",
     "segnale,   14600,   1, 5, 0,  0, 0,    1,  4,0,0, 0", false, true},
    {"a line source without its general header", true, "[generale]\r\n", "", 102, "[generale]", "[generale]\r\n",
     true},
    {"a train source without its general header", false, "[generale]\r\n", "", 321, "[generale]", "[generale]\r\n",
     true},
    // Prose before the header is skipped: the header goes above the first
    // record, below the prose, or is written where it stands.
    {"a train source without its header, below the author's prose", false, "[generale]\r\n",
     "Treno 731: numero vetture e massa frenata qui sotto\r\n", 321, "above the first record",
     "Treno 731: numero vetture e massa frenata qui sotto\r\n[generale]\r\n", true},
    {"a misspelt train header below the author's prose", false, "[generale]\r\n",
     "Treno 731: numero vetture e massa frenata qui sotto\r\n[generali]\r\n", 321, "in place of \"[generali]\"",
     "Treno 731: numero vetture e massa frenata qui sotto\r\n[generale]\r\n", true},
    {"a misspelt line header below the author's prose", true, "[generale]\r\n",
     "Linea Corvale - Mirbosco, lunghezza percorso in metri\r\n[Genrale]\r\n", 102, "in place of \"[Genrale]\"",
     "Linea Corvale - Mirbosco, lunghezza percorso in metri\r\n[generale]\r\n", true},
    {"stations out of order", false, kTwoStations, kTwoStationsSwapped, 319, "stations in rising order", kTwoStations,
     false},
    {"speed limits out of order", false, "velocita,    1250,   100\r\nvelocita,    7600,   130",
     "velocita,    7600,   130\r\nvelocita,    1250,   100", 315, "speed limits in rising order",
     "velocita,    1250,   100\r\nvelocita,    7600,   130", false},
    {"a signal in a taken cell", false, "segnale,    2800,", "segnale,    1800,", 16, "cell 38, the nearest free cell after",
     "segnale,    1850,", false},
};

// The built-in source as the compiler reads it (Windows-1252, CR LF).
inline std::string builtin_source(bool line) {
  return encode_lines(line ? builtin_line_text() : builtin_train_text());
}

// The source with the first of was written as instead.
inline std::string written_as(std::string text, std::string_view was, std::string_view instead) {
  const size_t at = text.find(was);
  if (at != std::string::npos) text.replace(at, was.size(), instead);
  return text;
}

}  // namespace scenario::testing
