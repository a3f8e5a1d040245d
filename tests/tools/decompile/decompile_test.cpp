// scenario decompile: the sources it writes compile back to the files byte
// for byte, on the built-in scenario and on a table of small scenarios
// covering every record kind and the cases where the order of records
// decides what the files hold; files no source can give are reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string_view>

#include "compiler/file_names.h"
#include "scenario/builtin_texts.h"
#include "scenario/dati.h"
#include "tests/tools/decompile/decompile_round_trip.h"
#include "tests/support/file_bytes.h"

namespace scenario::testing {
namespace {

// A line of 20000 m with the general section given, or a plain one.
std::string line_source(std::string_view records, std::string_view general = "") {
  std::string out = crlf_text({"[generale]", "lunghezza percorso, 20000"});
  out += general.empty() ? crlf_text({"ripetizione segnali 9 codici, 1000, 15000", "sfondo uno, 7"}) : std::string(general);
  return out + "[pendenze]\r\n" + std::string(records) + "[fine]\r\n";
}

std::string train_source(std::string_view records) {
  return crlf_text({"[generale]", "numero vetture, 8", "percentuale massa frenata, 120", "sabbia, 200", "orologio, 1, 2, 3",
                "velocita, 0, 100", "aderenza, 0, 90"}) +
         std::string(records) + "[fine]\r\n";
}

TEST(DecompileRoundTrip, BuiltInScenarioWithAndWithoutThePlan) {
  const std::string line = dati_linea(kBuiltinRouteName).bytes;
  const std::string train = dati_treno(kBuiltinRouteName, kBuiltinTrainNumber).bytes;
  for (const bool plan : {true, false}) {
    SCOPED_TRACE(plan ? "with the plan" : "without the plan");
    const CompiledFiles f = compile_files(line, train, plan, kBuiltinRouteName, kBuiltinTrainNumber);
    ASSERT_TRUE(f.written);
    const RoundTrip r = round_trip(f, kBuiltinRouteName, kBuiltinTrainNumber);
    EXPECT_TRUE(r.result.exact) << unexplained(r.result);
    EXPECT_EQ(r.again, f);
    // The built-in records come back: 76 gradients, 70 boards, 34 stations, 128 signals.
    EXPECT_EQ(r.result.line_records, plan ? 243u : 178u);
  }
}

struct Fixture {
  const char* name;
  std::string line;
  std::string train;
};

std::vector<Fixture> fixtures() {
  return {
      {"kilometre references in every order, with their flags",
       line_source("",
                   crlf_text({"progressiva chilometrica uno, 5000, 700, 1", "progressiva chilometrica due, 10000, 50, 0",
                          "progressiva chilometrica tre, 5000, 300, 1", "sfondo due, -4", "sfondo tre, 99",
                          "ripetizione segnali 4 codici, 500, 0"})),
       train_source("")},
      {"kilometre references keyed by their second values",
       line_source("", crlf_text({"progressiva chilometrica tre, 0, 300, 0", "ripetizione segnali 4 codici, 0, 20000"})),
       train_source("")},
      {"gradients, also in the last cells of the grid",
       line_source(crlf_text({"pendenza, 0, -5", "pendenza, 1200, 12", "pendenza, 1250, -100", "pendenza, 5000, 155",
                          "pendenza, 26700, 3", "pendenza, 26700, 4", "pendenza, 26700, 9"})),
       train_source("")},
      {"curves of every class and side, back to back and to the end of the plan",
       line_source(
           crlf_text({"curvad1, 100, 50", "curvad2, 150, 60", "curvad3, 300, 70", "curvad4, 400, 80", "curvad5, 600, 90",
                  "curvad6, 800, 40", "curvas1, 840, 30", "curvas2, 1000, 20", "curvas3, 1100, 80", "curvas4, 1300, 90",
                  "curvas5, 1500, 40", "curvas6, 1600, 50", "curvad6, 26500, 900"})),
       train_source("")},
      {"montagne with markers, near each other, with types above 10 and none",
       line_source(crlf_text({"montagna, 1000, 2000, 12", "montagna, 2100, 2600, 5", "montagna, 2650, 3000, 14",
                          "montagna, 5000, 5400, 13", "montagna, 8000, 8050, 2", "montagna, 26000, 27500, 11"})),
       train_source("")},
      {"speed boards and sign boards, one board under a station stop point",
       line_source(crlf_text({"indicatori_vmax, 700, 30, 35, 40, 2, 600, 5, 0, 9",
                          "indicatori_vmax, 1050, -20, 1600, 0, -3, 0, 0, 495, 12",
                          "cartello_indicatore, 2000, (Km 2)(x\xB0)", "cartello_indicatore, 3100, ",
                          "cartello_indicatore, 3450, (sotto)", "cartello_indicatore, 4000, (ultimo)"})),
       train_source(crlf_text({"stazione, 3000, 4, 400, 0, 0, 0, 1,1,0, 2,5,1, 1, 12, 5, 15, Sopra"}))},
      {"stations of every zone rule", line_source(""),
       train_source(crlf_text({"stazione, 1000, 12, 600, 1, 1, 1, 1,1,0, 2,5,1, 1, 12, 5, 15, Prima",
                           "stazione, 3000, 5, 400, 0, 1, 1, 4,1,0, 4,5,1, 1, 12, 6, 0, Cinque",
                           "stazione, 5000, 6, 300, 0, 0, 0, 0,0,0, 0,0,0, 0, 12, 7, 0, Sei",
                           "stazione, 7000, 7, 300, 0, 1, 1, 0,0,0, 0,0,0, 0, 12, 8, 0, Sette",
                           "stazione, 9000, 8, 700, 0, 1, 0, 0,0,0, 0,0,0, 0, 12, 9, 0, Otto",
                           "stazione, 11000, 12, 600, 0, 1, 1, 4,1,0, 4,5,1, 1, 13, 0, 0, Lunga",
                           "stazione, 13000, 2, 500, 1, 1, 1, 1,1,1, 2,1,1, 1, 23, 59, 59, Corta",
                           "stazione, 15000, 25, 300, 0, 0, 0, 0,0,0, 0,0,0, 0, 0, 0, 0, Transito",
                           "stazione, 17000, 255, 800, 255, 255, 255, -1,32767,255, -32768,7,9, 255, 0, 0, -3, "
                           "Ultima"}))},
      {"signals of every form, time value and extra value", line_source(""),
       train_source(
           crlf_text({"segnale, 150, 2, 3, 1, 1, 0, 0, 0,0,0, 0", "segnale, 2800, 2, 4, 1, 1, 0, 2, 2,1,1, 50",
                  "segnale, 3800, 1, 9, 9, 9, 9, 2, 9,9,9, 200", "segnale, 4800, 2, 0, 0, 0, 3, 1, 0,0,0, 300",
                  "segnale, 5800, 0, 0, 5, 0, 0, 0, 0,0,0, 0", "segnale, 6800, 2, 1, 2, 3, 1, 1, 4,5,6, 255"}))},
      {"approach markers: a station after a signal and signals over each other", line_source(""),
       train_source(crlf_text({"segnale, 3300, 1, 2, 0, 0, 0, 0, 0,0,0, 0", "segnale, 6000, 2, 4, 1, 1, 0, 2, 2,1,1, 0",
                           "segnale, 6100, 1, 5, 0, 0, 0, 1, 4,0,0, 0",
                           "stazione, 3000, 4, 400, 0, 0, 0, 1,1,0, 2,5,1, 1, 12, 5, 15, Dopo",
                           "stazione, 6100, 4, 400, 0, 0, 0, 1,1,0, 2,5,1, 1, 12, 9, 0, Prima",
                           "segnale, 6400, 2, 2, 3, 1, 0, 2, 2,1,1, 0"}))},
      {"slowdowns with markers, an extra value, near the start, without end cell and fast", line_source(""),
       train_source(crlf_text({"segnale, 2000, 2, 4, 1, 1, 0, 2, 2,1,1, 0", "rallentamento, 3500, 80, 800, 0, 1, 0",
                           "segnale, 4500, 2, 3, 1, 1, 0, 0, 0,0,0, 0", "rallentamento, 1000, 40, 300, 1, 1, 30",
                           "rallentamento, 15000, 60, 10, 1, 0, 5", "rallentamento, 12000, 120, 600, 0, 1, -7",
                           "segnale, 12700, 1, 5, 0, 0, 0, 1, 4,0,0, 0"}))},
      {"code reductions beside the pass's change points, one lowered to 180", line_source(""),
       train_source(crlf_text({"segnale, 3000, 2, 4, 1, 1, 0, 2, 2,1,1, 0", "abbattimento, 3000, 270",
                           "abbattimento, 2950, 280", "segnale, 3500, 2, 4, 1, 1, 0, 2, 2,1,1, 0",
                           "abbattimento, 3450, 180", "segnale, 4000, 2, 4, 1, 1, 0, 2, 2,1,1, 0",
                           "abbattimento, 3950, 180", "rallentamento, 5000, 60, 900, 0, 0, 0", "abbattimento, 4750, 0",
                           "abbattimento, 4800, 180", "abbattimento, 5500, 70000", "abbattimento, 8000, -3"}))},
      {"speed limits and adhesion runs, also in the last cells", line_source(""),
       train_source(crlf_text({"velocita, 1000, 125", "velocita, 1025, 0", "velocita, 26700, 60", "velocita, 26700, 70",
                           "aderenza, 500, 300", "aderenza, 26700, 1", "aderenza, 26700, 2", "aderenza, 26700, 3"}))},
  };
}

TEST(DecompileRoundTrip, EveryRecordKindAndOrderComesBack) {
  for (const Fixture& fx : fixtures()) {
    SCOPED_TRACE(fx.name);
    for (const bool plan : {true, false}) {
      const CompiledFiles f = compile_files(fx.line, fx.train, plan);
      ASSERT_TRUE(f.written);
      ASSERT_EQ(f.error_code, 0);
      const RoundTrip r = round_trip(f);
      EXPECT_TRUE(r.result.exact) << unexplained(r.result);
      EXPECT_EQ(r.again, f);
    }
  }
}

// The built-in files, changed as a hand or another tool might change them.
struct Damage {
  const char* name;
  void (*change)(CompiledFiles&);
  const char* reported;  // words the report holds
  bool recoverable;      // the closest sources are still those of the whole files
};

void set_cell_kind(CompiledFiles& f, size_t cell, uint8_t kind) { f.track[cell * 15] = static_cast<char>(kind); }

TEST(DecompileReport, FilesNoSourceGivesAreReportedCellByCell) {
  const Damage damages[] = {
      {"a cell kind no record produces", [](CompiledFiles& f) { set_cell_kind(f, 300, 9); },
       "unknown at 15000 m (cell 300)", true},
      {"a signal's approach marker changed", [](CompiledFiles& f) { f.track[55 * 15 + 10] = 99; },
       "approach marker 2750-2800 m (cell 55): the file holds 99, the sources give 81", true},
      {"a truncated scenario record", [](CompiledFiles& f) { f.scenario.resize(f.scenario.size() - 20); },
       "record 86 is cut short", false},
      {"a track file cut inside a cell", [](CompiledFiles& f) { f.track.resize(f.track.size() - 7); },
       "the last cell is cut short", true},
      {"a plan point moved", [](CompiledFiles& f) { (*f.profile)[8 + (5000 - 2) * 10 + 2] ^= 1; }, "plan metres 5000-",
       true},
  };
  const std::string line = dati_linea(kBuiltinRouteName).bytes;
  const std::string train = dati_treno(kBuiltinRouteName, kBuiltinTrainNumber).bytes;
  const CompiledFiles clean = compile_files(line, train, true, kBuiltinRouteName, kBuiltinTrainNumber);
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    CompiledFiles f = clean;
    d.change(f);
    const tool::decompile::Result r = decompile_files(f, kBuiltinRouteName, kBuiltinTrainNumber);
    EXPECT_FALSE(r.exact);
    EXPECT_NE(unexplained(r).find(d.reported), std::string::npos) << unexplained(r);
    // The closest sources are still written: where nothing was lost, they
    // are the built-in scenario.
    if (d.recoverable) {
      EXPECT_EQ(compile_files(r.line_text, r.train_text, true, kBuiltinRouteName, kBuiltinTrainNumber), clean);
    }
  }
}

}  // namespace
}  // namespace scenario::testing
