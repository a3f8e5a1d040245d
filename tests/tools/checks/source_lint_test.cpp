/*
 * Tests the source lint by running lint_line_source and lint_train_source over small CRLF texts
 * built with crlf_text. Each check compares a diagnostic's code, severity, line, column, length
 * and a fragment of its message. Most tests are tables of cases, and each case must yield either
 * no diagnostic or exactly one. Further tests cover UTF-16 detection and the UTF-8 byte-order
 * mark, both in the linters and in full compile and plot runs made through run_tool in scratch
 * directories. A last test requires the built-in line and train sources to lint clean.
 */
#include "tools/checks/source_lint.h"

#include <gtest/gtest.h>

#include "app/run_sequence.h"
#include "compiler/error_codes.h"
#include "tools/diagnostics/warning_policy.h"
#include "scenario/cp1252.h"
#include "scenario/dati.h"
#include "tests/tools/sample_scenario.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tool_run.h"
#include "tools/session/source_input.h"
#include "tests/support/file_bytes.h"

namespace scenario::tool {
namespace {

using scenario::testing::crlf_text;

// One row of a lint table; rows that expect no warning leave code at its default 0.
struct LintCase {
  const char* name;
  std::string text;
  int line;  // of the one expected warning; 0 when none is expected
  // 1-based column where the warning starts: in "pendenza, 100 , 3" the keyword is 8 characters,
  // the comma and space make 10, and "100" ends at 13, so the stray space sits at column 14.
  int column;
  const char* says;  // part of its message
  int32_t code = 0;  // of the warning, which gives its severity
};

// Checks one case against what a linter returned: an empty vector for a clean case, otherwise
// exactly one diagnostic whose code, severity, position and message match.
void expect_case(const LintCase& c, const std::vector<Diagnostic>& found) {
  if (c.line == 0) {
    // On failure, prints the first unexpected diagnostic so the report shows what the linter
    // found.
    EXPECT_TRUE(found.empty()) << c.name << ": " << (found.empty() ? "" : format_diagnostic(found[0]));
    return;
  }
  // ASSERT_EQ returns only from expect_case, so a failed count stops this case's later checks
  // while the caller's loop goes on to the next case.
  ASSERT_EQ(found.size(), 1u) << c.name << ": " << (found.empty() ? "none" : format_diagnostic(found[1]));
  EXPECT_EQ(found[0].code, c.code) << c.name;
  // The slips that lose data come as errors; --allow makes them warnings.
  EXPECT_EQ(found[0].severity, loses_data(c.code) ? Severity::kError : Severity::kWarning) << c.name;
  EXPECT_EQ(found[0].line, c.line) << c.name;
  EXPECT_EQ(found[0].column, c.column) << c.name;
  // says is a fragment, so the message only has to contain it, not equal it.
  EXPECT_NE(found[0].message.find(c.says), std::string::npos) << c.name << ": " << found[0].message;
}

TEST(SourceLint, LineSourceSlips) {
  // Columns are counted in bytes: in the UTF-8 case, "cartello_indicatore, 100, Km " is 29 bytes,
  // so the warning points at column 30, the first byte of the two-byte sequence. A lone \xB0, as
  // in the last row, is not flagged. For a missing comma the column marks the number taken into
  // the keyword: in "pendenza 100" that is column 10, after 8 letters and a space.
  const LintCase cases[] = {
      {"clean, with separators and empty board fields",
       crlf_text({"[generale]", "lunghezza percorso,   10000", "progressiva chilometrica uno,  0, 0, 0", "------------",
             "[curve]", "curvad3,  4500,  250", "[pendenze]", "pendenza,  100,  -3",
             "indicatori_vmax,  5050,  110,  115,  120,  0,  ,  ,  ,  0", "cartello_indicatore,  1700,   (P.253)",
             "[fine]"}),
       0, 0, ""},
      {"space before a comma",
       crlf_text({"[generale]", "lunghezza percorso, 10000", "[pendenze]", "pendenza, 100 , 3", "[fine]"}), 4, 14,
       "space before a comma", error::kSpaceBeforeComma},
      {"space before the comma of a board text",
       crlf_text({"[generale]", "lunghezza percorso, 10000", "[cartelli]", "cartello_indicatore, 1700 , (P.253)", "[fine]"}),
       4, 26, "space before a comma", error::kSpaceBeforeComma},
      {"misspelt keyword",
       crlf_text({"[generale]", "lunghezza percorso, 10000", "[pendenze]", "pendneza, 100, 3", "[fine]"}), 4, 1,
       "did you mean pendenza?", error::kNearKeyword},
      {"misspelt curve", crlf_text({"[generale]", "lunghezza percorso, 10000", "[curve]", "cruvad3, 100, 300", "[fine]"}), 4,
       1, "did you mean curvad3?", error::kNearKeyword},
      {"case-sensitive general keyword",
       crlf_text({"[generale]", "lunghezza percorso, 10000", "Progressiva chilometrica uno, 0, 0, 0", "[curve]", "[fine]"}),
       3, 1, "case-sensitive; did you mean progressiva chilometrica uno?", error::kNearKeyword},
      {"record after [fine]",
       crlf_text({"[generale]", "lunghezza percorso, 10000", "[fine]", "montagna, 100, 200, 2", "[fine]"}), 4, 1,
       "after \"[fine]\" is still read", error::kAfterFine},
      {"unknown header read as a record",
       crlf_text({"[generale]", "lunghezza percorso, 10000", "[curve]", "[pendenza]", "100, 3", "[fine]"}), 4, 1,
       "not a section header of the line source; it is read as a record", error::kUnknownHeader},
      {"header that closes the general section",
       crlf_text({"[generale]", "lunghezza percorso, 10000", "[curva mia]", "[fine]"}), 3, 1, "not a section header", error::kUnknownHeader},
      // A header is any field holding "[" and "]" that does not begin with
      // "-", as the compiler's general section ends at one.
      {"brackets inside a field make a header",
       crlf_text({"[generale]", "lunghezza percorso, 10000", "[pendenze]", "vedi [curve]", "[fine]"}), 4, 1,
       "\"vedi [curve]\" is not a section header of the line source", error::kUnknownHeader},
      {"line record inside the general section",
       crlf_text({"[generale]", "lunghezza percorso, 10000", "pendenza, 100, 3", "[pendenze]", "[fine]"}), 3, 1,
       "inside the general section it is not read", error::kRecordOutOfPlace},
      {"general record after the general section",
       crlf_text({"[generale]", "lunghezza percorso, 10000", "[curve]", "sfondo uno, 5", "[fine]"}), 4, 1,
       "after the general section it is not read", error::kRecordOutOfPlace},
      {"record before [generale]", crlf_text({"pendenza, 1, 2", "[generale]", "lunghezza percorso, 10000", "[fine]"}), 1, 1,
       "stands before \"[generale]\"", error::kBeforeGeneral},
      {"prose before [generale] that names a record",
       crlf_text({"Linea di prova: la pendenza sale piano, 2 per mille.", "[generale]", "lunghezza percorso, 10000",
                  "[fine]"}),
       0, 0, "", 0},
      {"records and no [generale]: the compile's error names it once",
       crlf_text({"lunghezza percorso, 10000", "[pendenze]", "pendenza, 1, 2", "[fine]"}), 0, 0, "", 0},
      {"looks UTF-8",
       crlf_text({"[generale]", "lunghezza percorso, 10000", "[cartelli]", "cartello_indicatore, 100, Km \xC2\xB0",
             "[fine]"}),
       4, 30, "looks UTF-8", error::kUtf8Text},
      {"comma missing after a line keyword",
       crlf_text({"[generale]", "lunghezza percorso, 10000", "[pendenze]", "pendenza 100, 3", "pendenza, 200, 4", "[fine]"}),
       4, 10, "a comma is missing after the keyword \"pendenza\": 100 is read as part of the keyword", error::kMissingComma},
      {"a record short of a value reads the next record's keyword",
       crlf_text({"[generale]", "lunghezza percorso, 10000", "[pendenze]", "pendenza, 100", "pendenza, 200, 4", "[fine]"}),
       4, 1, "the record \"pendenza\" has 1 of its 2 values: its ", error::kShortRecord},
      {"a digit that belongs to the keyword",
       crlf_text({"[generale]", "lunghezza percorso, 220000", "ripetizione segnali 9, 11000, 220000", "[curve]",
             "curvad 3, 4500, 250", "[fine]"}),
       0, 0, ""},
      {"Windows-1252 is not UTF-8",
       crlf_text({"[generale]", "lunghezza percorso, 10000", "[cartelli]", "cartello_indicatore, 100, Km \xB0", "[fine]"}),
       0, 0, ""},
  };
  // Every row is linted under the same file name with default options, so only the text differs
  // between rows.
  for (const auto& c : cases) expect_case(c, lint_line_source("l.txt", c.text, LintOptions{}));
}

// With the first LintOptions flag false, a curve record in the curve section yields no diagnostic
// at all.
TEST(SourceLint, CurvesAreNoSlipWithoutThePlan) {
  const std::string text =
      crlf_text({"[generale]", "lunghezza percorso, 10000", "[curve]", "curvad3,  4500,  250", "[fine]"});
  // The same curve text also appears in the clean row of LineSourceSlips, which runs with default
  // options.
  EXPECT_TRUE(lint_line_source("l.txt", text, LintOptions{false, true}).empty());
}

// In "velocita, 1250 , 100" the keyword, comma and space take 10 columns and "1250" ends at 14, so
// the space before the comma is column 15. In "segnale   1800" the three spaces push the swallowed
// number to column 11.
TEST(SourceLint, TrainSourceSlips) {
  const LintCase cases[] = {
      {"clean",
       crlf_text({"[generale]", "numero vetture,    16", "orologio,    15              4             15 ", "[stazioni]",
             "stazione,       0,  8,  600,  0, 1, 0,  1,1,0,  2,5,1,    1,  12, 5,15, Corvale Alta", "[vel_limite]",
             "velocita,    1250,   100", "[fine]"}),
       0, 0, ""},
      {"space before a comma", crlf_text({"[generale]", "[vel_limite]", "velocita, 1250 , 100", "[fine]"}), 3, 15,
       "space before a comma", error::kSpaceBeforeComma},
      {"misspelt keyword", crlf_text({"[generale]", "[vel_limite]", "velocta, 1250, 100", "[fine]"}), 3, 1,
       "did you mean velocita?", error::kNearKeyword},
      {"misspelt two-word keyword", crlf_text({"[generale]", "numero vettura, 16", "[fine]"}), 2, 1,
       "did you mean numero vetture?", error::kNearKeyword},
      {"stray text is no near miss", crlf_text({"[generale]", "Corvale Alta", "[fine]"}), 2, 1,
       "\"Corvale Alta\" opens no record: no keyword of the train source matches it", error::kUnreadLine},
      {"unknown header", crlf_text({"[generale]", "[stazion]", "[fine]"}), 2, 1, "not a section header of the train source", error::kUnknownHeader},
      {"brackets closing a field make a header", crlf_text({"[generale]", "stazioni [bis]", "[fine]"}), 2, 1,
       "\"stazioni [bis]\" is not a section header of the train source", error::kUnknownHeader},
      {"line record in the train source", crlf_text({"[generale]", "pendenza, 100, 3", "[fine]"}), 2, 1,
       "in the train source it is not read", error::kRecordOutOfPlace},
      {"record after [fine]", crlf_text({"[generale]", "[fine]", "sabbia, 300", "[fine]"}), 3, 1, "after \"[fine]\"", error::kAfterFine},
      {"comma missing after the keyword",
       crlf_text({"[generale]", "[segnali]", "segnale   1800, 2, 3, 1,  1, 0,    0,  0,0,0, 0",
             "segnale,    2800,   2, 4, 1,  1, 0,    2,  2,1,1, 115", "[fine]"}),
       3, 11, "a comma is missing after the keyword \"segnale\": 1800 is read as part of the keyword", error::kMissingComma},
      {"comma missing after the keyword of a record with a text",
       crlf_text({"[generale]", "stazione 4200,  2,  200,  1, 0, 0,  1,1,0,  2,1,1,    1,  12,13, 0, Corvale Borgo",
             "[fine]"}),
       2, 10, "a comma is missing after the keyword \"stazione\"", error::kMissingComma},
      {"a record short of a value reads the next header",
       crlf_text({"[generale]", "[vel_limite]", "velocita, 1250", "[stazioni]", "[fine]"}), 3, 1,
       "is read from \"[stazioni]\" on line 4", error::kShortRecord},
      {"a number after the keyword's comma", crlf_text({"[generale]", "sabbia, 300", "numero vetture 16, 300", "[fine]"}), 0,
       0, ""},
  };
  // Train sources are linted under their own file name and the same default options as the line
  // table.
  for (const auto& c : cases) expect_case(c, lint_train_source("t-.txt", c.text, LintOptions{}));
}

// Every field a record does not read is named once, at the text left
// unread, and a field another warning names is not named again.
TEST(SourceLint, TextNoRecordReadsIsNamed) {
  // A richer row than LintCase: it picks the linter by kind and also checks the span's length.
  struct Case {
    const char* name;
    SourceKind kind;
    std::string text;
    int32_t code;  // of the one warning expected; 0 when none is
    // length is the span marked from column: "limite,  9000,  80" is 18 characters, so the unknown
    // keyword and its values are covered whole. Rows whose warning names the line alone expect 0.
    int line, column, length;
    const char* says;
  };
  // The station record has every value it reads; appending ", FS" puts the extra comma at column
  // station.size() + 1. The span then starts at that comma and covers 4 characters.
  const std::string station = "stazione, 1000, 2, 200, 1,0,0, 1,1,0, 2,1,1, 1, 12,10,0, San Lupo Terme";
  const Case cases[] = {
      {"an unknown keyword and its values", SourceKind::kTrain,
       crlf_text({"[generale]", "[vel_limite]", "velocita, 0, 100", "limite,  9000,  80", "[fine]"}), error::kUnreadLine,
       4, 1, 18, "\"limite\" opens no record: no keyword of the train source matches it, so it and the 2 fields after "
                 "it on its line are not read"},
      {"a keyword cut short", SourceKind::kTrain,
       crlf_text({"[generale]", "[rallentamenti]", "rallent,  25000,  30,  600,  1,  1,  0", "[fine]"}),
       error::kUnreadLine, 3, 1, 38, "did you mean rallentamento?"},
      {"a word of the general section", SourceKind::kLine,
       crlf_text({"[generale]", "lunghezza percorso, 10000", "autore, Rossi", "[fine]"}), error::kUnreadLine, 3, 1, 13,
       "no keyword of the general section matches it"},
      {"a word among the line records", SourceKind::kLine,
       crlf_text({"[generale]", "lunghezza percorso, 10000", "[pendenze]", "galleria, 100, 300", "[fine]"}),
       error::kUnreadLine, 4, 1, 18, "no keyword of the line records matches it"},
      {"a station's name written with a comma", SourceKind::kTrain,
       crlf_text({"[generale]", "[stazioni]", station + ", FS", "[fine]"}), error::kTextAfterRecord, 3,
       static_cast<int>(station.size()) + 1, 4,
       "the record \"stazione\" ends at its last field, \"San Lupo Terme\"; \"FS\" after it on its line is not read"},
      {"a value too many", SourceKind::kTrain, crlf_text({"[generale]", "velocita, 0, 100, 5, 7", "[fine]"}),
       error::kTextAfterRecord, 2, 17, 6, "\"5\" and 1 more field after it on its line are not read"},
      {"a value too many after a space", SourceKind::kLine,
       crlf_text({"[generale]", "lunghezza percorso, 10000", "[pendenze]", "pendenza, 100, 3 4", "[fine]"}),
       error::kTextAfterRecord, 4, 17, 2, "\"4\" after it on its line is not read"},
      {"a negative value too many is no separator", SourceKind::kTrain,
       crlf_text({"[generale]", "velocita, 0, 100, -5", "velocita, 200, 90", "[fine]"}), error::kTextAfterRecord, 2,
       17, 4, "\"-5\" after it"},
      {"text after a header", SourceKind::kTrain, crlf_text({"[generale]", "[stazioni], tutte", "[fine]"}),
       error::kTextAfterRecord, 2, 11, 7, "\"tutte\" after the header \"[stazioni]\" on its line is not read"},
      {"text after [generale]", SourceKind::kLine,
       crlf_text({"[generale], linea", "lunghezza percorso, 10000", "[fine]"}), error::kTextAfterRecord, 1, 11, 7,
       "after the header \"[generale]\""},
      {"text after a separator", SourceKind::kLine,
       crlf_text({"[generale]", "lunghezza percorso, 10000", "[pendenze]", "----- salita, forte", "pendenza, 100, 3",
                  "[fine]"}),
       error::kUnreadLine, 4, 13, 7, "\"forte\" opens no record"},
      {"text as the last field of the text", SourceKind::kTrain, "[generale]\r\nvelocita, 0, 100, FS",
       error::kTextAfterRecord, 2, 17, 4, "\"FS\" after it"},
      {"a record reading on to the next line", SourceKind::kTrain,
       crlf_text({"[generale]", "velocita, 0", "100, 90", "[fine]"}), error::kTextAfterRecord, 3, 4, 4,
       "ends at its last field, \"100\""},
      {"trailing spaces, commas and empty fields", SourceKind::kTrain,
       crlf_text({"[generale]", "orologio, 15 4 15 ", "velocita, 0, 100,", "velocita, 200, 90, ,  ,", ",,", "[fine]"}), 0,
       0, 0, 0, ""},
      {"separator lines, three in a row", SourceKind::kLine,
       crlf_text({"[generale]", "lunghezza percorso, 10000", "-----", "[pendenze]", "--------", "-- salita --",
                  "--------", "pendenza, 100, 3", "[fine]"}),
       0, 0, 0, 0, ""},
      {"a curve without the plan is left out with its values", SourceKind::kLine,
       crlf_text({"[generale]", "lunghezza percorso, 10000", "[curve]", "curvad3, 4500, 250", "[fine]"}), 0, 0, 0, 0, ""},
      {"a keyword as the last field is named by the warnings of records", SourceKind::kTrain,
       "[generale]\r\nvelocita, 0, 100\r\nsabbia", 0, 0, 0, 0, ""},
      {"a near miss names its line alone", SourceKind::kTrain,
       crlf_text({"[generale]", "velocta, 1250, 100", "[fine]"}), error::kNearKeyword, 2, 1, 0, "did you mean velocita?"},
      {"a record out of place names its line alone", SourceKind::kTrain,
       crlf_text({"[generale]", "pendenza, 100, 3", "[fine]"}), error::kRecordOutOfPlace, 2, 1, 0, "not read"},
      {"a space before a comma names the value it pushes out", SourceKind::kTrain,
       crlf_text({"[generale]", "velocita, 1250 , 100", "[fine]"}), error::kSpaceBeforeComma, 2, 15, 0,
       "space before a comma"},
      {"a short record names the line it reads into", SourceKind::kLine,
       crlf_text({"[generale]", "lunghezza percorso, 10000", "[pendenze]", "pendenza, 100", "pendenza, 200, 4", "[fine]"}),
       error::kShortRecord, 4, 1, 0, "has 1 of its 2 values"},
  };
  // SCOPED_TRACE tags every failure inside this iteration with the row's name, since the checks
  // below print no name.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first flag is true for every row except the curve row, which is matched by its exact
    // name; the second flag is true for all rows.
    const LintOptions options{c.name != std::string_view("a curve without the plan is left out with its values"), true};
    // Line rows go to the line linter and train rows to the train linter, each under its usual
    // file name.
    const auto found = c.kind == SourceKind::kLine ? lint_line_source("l.txt", c.text, options)
                                                   : lint_train_source("t-.txt", c.text, options);
    // A clean row turns every diagnostic found into a separate failure, so all of them show in the
    // report.
    if (c.code == 0) {
      for (const Diagnostic& d : found) ADD_FAILURE() << format_diagnostic(d);
      continue;
    }
    // Any count other than one is recorded as a failure, and the row's field checks are skipped
    // with continue.
    if (found.size() != 1) {
      ADD_FAILURE() << found.size() << " warnings: " << (found.empty() ? "none" : format_diagnostic(found[1]));
      continue;
    }
    EXPECT_EQ(found[0].code, c.code);
    EXPECT_EQ(found[0].line, c.line);
    EXPECT_EQ(found[0].column, c.column);
    EXPECT_EQ(found[0].length, c.length);
    EXPECT_NE(found[0].message.find(c.says), std::string::npos) << found[0].message;
  }
}

// The text as UTF-16 of the given byte order, with or without its mark.
std::string utf16(std::string_view latin1, bool little_endian, bool mark) {
  std::string out;
  // The mark is the two-byte form of U+FEFF in the chosen order, placed before the first unit.
  if (mark) out = little_endian ? "\xFF\xFE" : "\xFE\xFF";
  for (char c : latin1) {
    // Little-endian puts the text byte first and the zero byte second; big-endian swaps them.
    out += little_endian ? c : '\0';
    out += little_endian ? '\0' : c;
  }
  return out;
}

TEST(SourceLint, Utf16IsNamedWithOrWithoutItsMarkAndAfterAUtf8Conversion) {
  // The line source holds a raw \xE8 byte, so its UTF-16 forms also contain a unit above 0x7F.
  const std::string line =
      crlf_text({"[generale]", "lunghezza percorso, 10000", "[cartelli]", "cartello_indicatore, 100, Km \xE8", "[fine]"});
  struct Case {
    const char* name;
    std::string text;
    bool converted_from_utf8;
    const char* says;  // null when no warning is expected
  };
  // The NUL row is built with an explicit length of 43, the full literal, because constructing
  // from a plain char pointer would stop at the first NUL. Its scattered NULs must not be taken
  // for UTF-16, and a lone 0xFF byte is too short to count as a mark.
  const Case cases[] = {
      {"little-endian with its mark", utf16(line, true, true), false, "looks UTF-16 encoded (little-endian)"},
      {"big-endian with its mark", utf16(line, false, true), false, "looks UTF-16 encoded (big-endian)"},
      {"little-endian without a mark", utf16(line, true, false), false, "looks UTF-16 encoded (little-endian)"},
      {"big-endian without a mark", utf16(line, false, false), false, "looks UTF-16 encoded (big-endian)"},
      // Latin letters in UTF-16 are valid UTF-8: the conversion keeps their NULs.
      {"converted from UTF-8", utf16("[generale]\r\n", true, false), true, "looks UTF-16 encoded (little-endian)"},
      {"a mark alone", "\xFF\xFE", false, "looks UTF-16 encoded (little-endian)"},
      {"Windows-1252 with NULs here and there", std::string("[generale]\0\r\nlunghezza percorso,\0 10000\r\n\0\0", 43),
       false, nullptr},
      {"one byte", "\xFF", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The second flag is cleared only for the converted row, and that row still expects the UTF-16
    // warning.
    const LintOptions options{true, !c.converted_from_utf8};
    // Both linters run on the same bytes, and each must give the same verdict.
    for (const auto& found :
         {lint_line_source("l.txt", c.text, options), lint_train_source("t-.txt", c.text, options)}) {
      if (!c.says) {
        for (const auto& d : found) EXPECT_EQ(d.message.find("encoded"), std::string::npos) << d.message;
        continue;
      }
      // This ASSERT returns from the whole test, so later rows go unchecked once one linter finds
      // nothing.
      ASSERT_FALSE(found.empty());
      EXPECT_EQ(found[0].severity, Severity::kWarning);
      EXPECT_EQ(found[0].code, error::kUtf16Text);
      EXPECT_EQ(found[0].line, 1);
      EXPECT_NE(found[0].message.find(c.says), std::string::npos) << found[0].message;
      EXPECT_NE(found[0].message.find("Windows-1252"), std::string::npos) << found[0].message;
      EXPECT_EQ(found[0].remedy, "save the file as Windows-1252");
    }
  }
}

// The warning comes before the compile's own "no [generale]", from both
// commands that read sources.
TEST(SourceLint, CompileAndPlotShowTheUtf16Warning) {
  // Each run works in its own fresh scratch directory, so files from other tests cannot leak in.
  const auto dir = scenario::testing::fresh_scratch_dir("utf16");
  // Only the line source is re-encoded as little-endian UTF-16 with a mark; the train source keeps
  // its built-in bytes.
  scenario::testing::write_bytes(dir / "R_linea.txt", utf16(dati_linea(kRouteName).bytes, true, true));
  scenario::testing::write_bytes(dir / "R_1-.txt", dati_treno(kRouteName, kTrainNumber).bytes);
  // The same two files go through both commands that read sources; plot also needs an output path.
  const std::vector<std::string> commands[] = {
      {"compile", "R_linea.txt", "R_1-.txt"},
      {"plot", "R_linea.txt", "R_1-.txt", "--out", "x.svg"},
  };
  for (const auto& args : commands) {
    const auto r = scenario::testing::run_tool(args, dir);
    // Exit status 2 is expected from both commands for this input.
    EXPECT_EQ(r.status, 2) << args[0] << ": " << r.err;
    const size_t warning = r.err.find("R_linea.txt:1:1: warning: the file looks UTF-16 encoded (little-endian)");
    EXPECT_NE(warning, std::string::npos) << args[0] << ": " << r.err;
    // The warning must appear in stderr before the first mention of "[generale]", which comes from
    // the compile's own error.
    EXPECT_LT(warning, r.err.find("[generale]")) << args[0] << ": " << r.err;
  }
  // All checks above are EXPECTs, so a failed check still reaches this cleanup.
  std::filesystem::remove_all(dir);
}

// A UTF-8 byte-order mark has one handling: read as Windows-1252 it is a
// warning that names the option which drops it; with --input-encoding utf-8
// it is dropped before the conversion and nothing is said.
TEST(SourceLint, AUtf8ByteOrderMarkIsNamedOrDroppedAndNothingElse) {
  // The mark is followed by a board text whose UTF-8 bytes \xC3\xA0 convert to the single byte
  // \xE0 below.
  const std::string text = std::string(kUtf8Mark) + crlf_text({"[generale]", "lunghezza percorso, 10000", "[cartelli]",
                                                          "cartello_indicatore, 100, Citt\xC3\xA0", "[fine]"});
  // Read as raw bytes, the text yields one diagnostic, at 1:1: the mark is reported and the later
  // UTF-8 board text is not named separately.
  const auto as_read = lint_line_source("l.txt", text, LintOptions{});
  ASSERT_EQ(as_read.size(), 1u);
  EXPECT_EQ(as_read[0].line, 1);
  EXPECT_EQ(as_read[0].column, 1);
  EXPECT_NE(as_read[0].message.find("starts with a UTF-8 byte-order mark"), std::string::npos) << as_read[0].message;
  EXPECT_NE(as_read[0].remedy.find("--input-encoding utf-8"), std::string::npos);
  EXPECT_EQ(as_read[0].code, error::kUtf8Text);
  // With default options this kUtf8Text diagnostic comes as an error, and its remedy names the
  // conversion option.
  EXPECT_EQ(as_read[0].severity, Severity::kError);

  // convert_source drops the mark and maps the UTF-8 text to single bytes; when conversion fails,
  // bytes is empty and problem holds the diagnostic printed by the assert.
  const Converted converted = convert_source("l.txt", text, InputEncoding::kUtf8);
  ASSERT_TRUE(converted.bytes) << format_diagnostic(converted.problem);
  EXPECT_EQ(*converted.bytes, crlf_text({"[generale]", "lunghezza percorso, 10000", "[cartelli]",
                                    "cartello_indicatore, 100, Citt\xE0", "[fine]"}));
  // Linting the converted bytes with the second flag false yields nothing.
  EXPECT_TRUE(lint_line_source("l.txt", *converted.bytes, LintOptions{true, false}).empty());
}

// A marked UTF-8 source read as Windows-1252 is refused, naming the option
// that converts it; --allow 308 compiles its bytes as they are, with a
// warning; converted from UTF-8 it compiles with nothing said.
TEST(SourceLint, CompileTakesAMarkedSourceConvertedOrAllowed) {
  // Covers three compile runs over the same marked line source: plain, with --allow 308, and with
  // --input-encoding utf-8.
  const auto dir = scenario::testing::fresh_scratch_dir("bom");
  // As an editor saves it: UTF-8 with a mark.
  scenario::testing::write_bytes(dir / "R_linea.txt",
                                 std::string(kUtf8Mark) + cp1252_to_utf8(dati_linea(kRouteName).bytes));
  scenario::testing::write_bytes(dir / "R_1-.txt", dati_treno(kRouteName, kTrainNumber).bytes);
  // A plain compile must fail with status 1, name the mark as an error tagged "[warning 308]",
  // name the option, and write no .sim file into "a".
  const auto plain = scenario::testing::run_tool({"compile", "R_linea.txt", "R_1-.txt", "--out", "a"}, dir);
  EXPECT_EQ(plain.status, 1) << plain.err;
  EXPECT_NE(plain.err.find("R_linea.txt:1:1: error: the file starts with a UTF-8 byte-order mark"), std::string::npos)
      << plain.err;
  EXPECT_NE(plain.err.find("[warning 308]\n"), std::string::npos) << plain.err;
  EXPECT_NE(plain.err.find("pass --input-encoding utf-8"), std::string::npos) << plain.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "a" / "R_1.sim"));
  // The same command with --allow 308 exits with 0, reports the mark as a warning, and writes
  // R_1.sim.
  const auto allowed =
      scenario::testing::run_tool({"compile", "R_linea.txt", "R_1-.txt", "--out", "a", "--allow", "308"}, dir);
  EXPECT_EQ(allowed.status, 0) << allowed.err;
  EXPECT_NE(allowed.err.find("R_linea.txt:1:1: warning: the file starts with a UTF-8 byte-order mark"),
            std::string::npos)
      << allowed.err;
  EXPECT_TRUE(std::filesystem::exists(dir / "a" / "R_1.sim"));
  // Converting from UTF-8 writes into its own directory "b" and also passes --allow 370. No text
  // containing "warning" may appear in stderr.
  const auto utf8 = scenario::testing::run_tool(
      {"compile", "R_linea.txt", "R_1-.txt", "--out", "b", "--input-encoding", "utf-8", "--allow", "370"}, dir);
  EXPECT_EQ(utf8.status, 0) << utf8.err;
  EXPECT_EQ(utf8.err.find("warning"), std::string::npos) << utf8.err;
  std::filesystem::remove_all(dir);
}

// The shipped line and train sources, linted with default options, must give no diagnostic. Each
// one found is reported as its own failure with its formatted text.
TEST(SourceLint, TheBuiltInSourcesRaiseNoWarning) {
  const auto line = lint_line_source("l.txt", dati_linea(kRouteName).bytes, LintOptions{});
  const auto train = lint_train_source("t-.txt", dati_treno(kRouteName, kTrainNumber).bytes, LintOptions{});
  for (const auto& d : line) ADD_FAILURE() << format_diagnostic(d);
  for (const auto& d : train) ADD_FAILURE() << format_diagnostic(d);
}

}  // namespace
}  // namespace scenario::tool
