// Every problem of a pair of sources in one run: the records the compile
// would refuse one after another, each placed on its value and naming what
// already holds its cell, with the compile's own outcome unchanged.
#include "tools/session/check_sources.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "compiler/error_table.h"
#include "scenario/builtin_texts.h"
#include "scenario/text_file.h"
#include "tests/compiler/train_fixture.h"
#include "tests/support/builtin_timetable.h"
#include "tools/diagnostics/diagnostic_bound.h"

namespace scenario::tool {
namespace {

using scenario::testing::train_text;

std::string line_text(std::initializer_list<std::string_view> records) {
  std::string out = "[generale]\r\nlunghezza percorso, 30000\r\n[pendenze]\r\n";
  for (std::string_view r : records) {
    out += r;
    out += "\r\n";
  }
  return out + "[fine]\r\n";
}

CheckResult check(const std::string& line, const std::string& train) {
  const CheckInput in{.line_file = "l_linea.txt",
                      .train_file = "l_1-.txt",
                      .line_bytes = line,
                      .train_bytes = train,
                      .route = "l",
                      .train = "1"};
  return check_sources(in);
}

// "FILE:LINE:COLUMN: severity: message", then the notes, one per line.
std::vector<std::string> lines_of(const CheckResult& r) {
  std::vector<std::string> out;
  for (const Diagnostic& d : r.diagnostics) {
    const std::string text = format_diagnostic(d);
    size_t start = 0;
    while (start < text.size()) {
      const size_t end = text.find('\n', start);
      out.push_back(text.substr(start, end - start));
      start = end + 1;
    }
  }
  return out;
}

// The built-in sources give no diagnostic but the warnings of the sections
// of their timetable the train cannot keep, each on the hours of the
// station the section ends at.
TEST(CheckSources, TheBuiltInSourcesGiveNoDiagnosticButTheirTimetablesSectionsTooFast) {
  const CheckResult r = check(encode_lines(builtin_line_text()), encode_lines(builtin_train_text()));
  std::vector<std::string> named;
  for (const Diagnostic& d : r.diagnostics) {
    ASSERT_EQ(d.code, scenario::testing::kTimetableTooFastCode) << format_diagnostic(d);
    EXPECT_EQ(d.severity, Severity::kWarning);
    EXPECT_EQ(d.column, 63) << format_diagnostic(d);  // the hours of the station's time
    named.push_back(d.message.substr(1, d.message.find('"', 1) - 1));
  }
  EXPECT_EQ(named, scenario::testing::builtin_sections_too_fast());
  EXPECT_EQ(r.error_code, 0);
}

TEST(CheckSources, FiveIndependentErrorsInOneRun) {
  const std::string line = line_text({"pendenza, 0, 5", "pendenza, 1000, 1x5", "pendenza, 2000, 0"});
  const std::string train = train_text({
      "segnale,    2800,  2, 4, 1, 1, 0,  2, 2, 1, 1, 0",  // line 2
      "segnale,    2800,  2, 4, 1, 1, 0,  2, 2, 1, 1, 0",  // 3: the cell of the one above
      "stazione,   4225,  2, 200, 1, 0, 0, 1, 1, 0, 2, 1, 1, 1, 12, 13, 0, Borgo",  // 4: not a multiple of 50
      "segnale,    8050,  2, 4, 1, 1, 0,  2, 2, 1, 1, 0",  // 5: cell 162
      "rallentamento, 9250, 80, 800, 0, 1, 0",  // 6: its warning board wants cell 162
      "rallentamento, 20000, 60, 400, 0, 1, 0",  // 7: markers on cells 376 to 373
      "segnale,   18700,  2, 4, 1, 1, 0,  2, 2, 1, 1, 0",  // 8: cell 375, a marker
  });
  const CheckResult r = check(line, train);
  EXPECT_EQ(r.error_code, 25);  // the compile itself stops at the first
  const std::vector<std::string> expected = {
      "l_linea.txt:5:17: error: the field \"pendenza\" of \"pendenza\" (per mille, -100 to 155) reads \"1x5\": not a "
      "whole number; the compile stops here [code 25]",
      "l_linea.txt:5:17: note: write \"pendenza\" as a whole number, -100 to 155",
      "l_1-.txt:3:13: error: the cell of a signal is already occupied: record \"segnale\", at 2800 m; would be refused "
      "next [code 16]",
      "l_1-.txt:2:1: note: cell 57 already holds the signal of \"segnale\" at l_1-.txt:2",
      "l_1-.txt:3:13: note: move the signal to a 50 m cell that holds no other object",
      "l_1-.txt:4:13: error: a station's position is not a multiple of 50: record \"stazione\", at 4225 m; would be "
      "refused next [code 8]",
      "l_1-.txt:4:13: note: give the station a position that is a multiple of 50",
      "l_1-.txt:6:16: error: the cell of a slowdown warning board is already occupied: record \"rallentamento\", at "
      "9250 m; would be refused next [code 17]",
      "l_1-.txt:5:1: note: cell 162 already holds the signal of \"segnale\" at l_1-.txt:5",
      "l_1-.txt:6:16: note: move the slowdown so that the cell 1200 m before its start is free",
      "l_1-.txt:8:12: error: the cell of a signal is already occupied: record \"segnale\", at 18700 m; would be "
      "refused next [code 16]",
      "l_1-.txt:7:1: note: cell 375 already holds the warning board marker of \"rallentamento\" at l_1-.txt:7",
      "l_1-.txt:8:12: note: move the signal to a 50 m cell that holds no other object",
  };
  EXPECT_EQ(lines_of(r), expected);
  ASSERT_FALSE(r.diagnostics.empty());
  EXPECT_TRUE(r.diagnostics.front().stops_compile);
  for (size_t i = 1; i < r.diagnostics.size(); ++i) EXPECT_FALSE(r.diagnostics[i].stops_compile);
}

TEST(CheckSources, ARefusedLineRecordNoLongerHidesTheTrainSource) {
  const std::string line = line_text({"pendenza, 0, 5", "pendenza, 90000, 5"});  // beyond the grid
  const std::string train = train_text({"stazione, 4225, 2, 200, 1, 0, 0, 1, 1, 0, 2, 1, 1, 1, 12, 13, 0, Borgo"});
  const CheckResult r = check(line, train);
  ASSERT_EQ(r.diagnostics.size(), 2u) << lines_of(r)[0];
  EXPECT_EQ(r.diagnostics[0].code, 15);
  EXPECT_EQ(r.diagnostics[0].file, "l_linea.txt");
  EXPECT_EQ(r.diagnostics[0].column, 11);
  EXPECT_EQ(r.diagnostics[1].code, 8);
  EXPECT_EQ(r.diagnostics[1].file, "l_1-.txt");
}

TEST(CheckSources, WithoutARouteLengthNothingAfterIsGuessedAt) {
  const CheckResult r = check("[generale]\r\nlunghezza percorso, 0\r\n[pendenze]\r\npendenza, 0, 5\r\n[fine]\r\n",
                              train_text({"segnale, 2800, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0"}));
  std::vector<const Diagnostic*> errors;
  for (const Diagnostic& d : r.diagnostics)
    if (d.severity == Severity::kError) errors.push_back(&d);
  // The refused length, on its value, and that nothing was compiled; no
  // error of the train is made up.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0]->code, 201);
  EXPECT_EQ(errors[0]->column, 21);
  EXPECT_NE(errors[1]->message.find("nothing was compiled"), std::string::npos);
  EXPECT_FALSE(r.grid_sized);
}

// One diagnostic as the table of mistakes below expects it.
struct Expected {
  std::string file;
  int line;
  int column;
  Severity severity;
  std::optional<int32_t> code;
  std::string message;
};

struct Mistake {
  const char* what;
  std::string line;
  std::string train;
  std::vector<Expected> diagnostics;  // every diagnostic of the check, in its order
};

std::string described(const Diagnostic& d) {
  return d.file + ":" + std::to_string(d.line) + ":" + std::to_string(d.column) + " " +
         std::string(severity_name(d.severity)) + " [" + (d.code ? std::to_string(*d.code) : "-") + "] " + d.message;
}

std::string described(const Expected& e) {
  Diagnostic d;
  d.file = e.file;
  d.line = e.line;
  d.column = e.column;
  d.severity = e.severity;
  d.code = e.code;
  d.message = e.message;
  return described(d);
}

// Author mistakes that only the whole check shows: what is read on past a
// refused record, what concerns the text as a whole, and the plausibility of
// the values a compile takes as they are.
TEST(CheckSources, AuthorMistakes) {
  constexpr auto kError = Severity::kError;
  constexpr auto kWarning = Severity::kWarning;
  const std::string plain_line = line_text({"pendenza, 0, 0"});
  const Mistake mistakes[] = {
      {"a comma missing before a speed limit that is rounded",
       plain_line,
       "[generale]\r\n[aderenze]\r\naderenza  0, 98\r\n[vel_limite]\r\nvelocita, 0, 123\r\n[fine]\r\n",
       {{"l_1-.txt", 3, 11, kWarning, 302,
         "a comma is missing after the keyword \"aderenza\": 0 is read as part of the keyword, so every value of the "
         "record moves up by one field"},
        {"l_1-.txt", 4, 1, kError, 25,
         "the field \"aderenza\" of \"aderenza\" (0 to 255) reads \"[vel_limite]\": not a whole number; the compile stops here"},
        {"l_1-.txt", 5, 14, kWarning, 312,
         "a speed limit of 123 km/h is stored as 125 km/h: a cell holds limits in steps of 5 km/h"}}},
      // What makes no sense for a run, each with its code.
      {"times outside the day",
       plain_line,
       train_text({"orologio, 24, 60, 0",
                   "stazione, 4200, 2, 200, 1, 0, 0, 1, 1, 0, 2, 1, 1, 1, 25, 13, 0, Corvale"}),
       {{"l_1-.txt", 2, 11, kWarning, 350, "the clock has 24 hours, outside the day (0 to 23)"},
        {"l_1-.txt", 2, 15, kWarning, 350, "the clock has 60 minutes, outside the day (0 to 59)"},
        {"l_1-.txt", 3, 55, kWarning, 350, "the station's time has 25 hours, outside the day (0 to 23)"}}},
      {"times along the run: midnight said once, a step back named",
       plain_line,
       train_text({"stazione, 1000, 2, 200, 1, 0, 0, 1, 1, 0, 2, 1, 1, 1, 23, 50, 0, Borgo",
                   "stazione, 3000, 2, 200, 1, 0, 0, 1, 1, 0, 2, 1, 1, 1, 0, 10, 0, Villa",
                   "stazione, 12000, 2, 200, 1, 0, 0, 1, 1, 0, 2, 1, 1, 1, 13, 0, 0, Monte",
                   "stazione, 14000, 2, 200, 1, 0, 0, 1, 1, 0, 2, 1, 1, 1, 0, 20, 0, Piano",
                   "stazione, 16000, 2, 200, 1, 0, 0, 1, 1, 0, 2, 1, 1, 1, 0, 15, 0, Rio"}),
       {{"l_1-.txt", 3, 55, kWarning, 352,
         "the run passes midnight: \"Villa\" at 3000 m (00:10:00) comes after \"Borgo\" at 1000 m (23:50:00)"},
        {"l_1-.txt", 6, 56, kWarning, 351,
         "the time goes back along the run: \"Rio\" at 16000 m (00:15:00) comes after \"Piano\" at 14000 m "
         "(00:20:00)"}}},
      {"objects past the end of the line, inside the grid",
       line_text({"cartello_indicatore, 30500, (P.1)", "indicatori_vmax, 30000, 30,30,30,0,30,30,30,0"}),
       train_text({"stazione, 31000, 30, 200, 1, 0, 0, 1, 1, 0, 2, 1, 1, 1, 1, 0, 0, Oltre",
                   "segnale, 30050, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0"}),
       {{"l_linea.txt", 4, 22, kWarning, 353,
         "the sign board at 30500 m stands past the end of the line at 30000 m, on the grid's 7000 m beyond it"},
        {"l_1-.txt", 2, 11, kWarning, 353,
         "the station at 31000 m stands past the end of the line at 30000 m, on the grid's 7000 m beyond it"},
        {"l_1-.txt", 3, 10, kWarning, 353,
         "the signal at 30050 m stands past the end of the line at 30000 m, on the grid's 7000 m beyond it"}}},
      {"slowdowns no slower than the limit along them",
       plain_line,
       train_text({"velocita, 0, 100", "velocita, 8000, 150", "rallentamento, 5000, 100, 500, 0, 0, 0",
                   "rallentamento, 7000, 120, 2000, 0, 0, 0", "rallentamento, 10000, 90, 500, 0, 0, 0"}),
       {{"l_1-.txt", 4, 22, kWarning, 354,
         "the slowdown's 100 km/h is not below the speed limit of 100 km/h where it lies: it slows the train "
         "nowhere"}}},
      {"attributes the format clears",
       plain_line,
       train_text({"stazione, 1000, 2, 200, 1, 3, 1, 1, 1, 0, 2, 1, 1, 1, 12, 10, 0, Borgo",
                   "stazione, 5000, 2, 400, 1, 2, 0, 1, 1, 0, 2, 1, 1, 1, 12, 20, 0, Villa",
                   "stazione, 9000, 6, 600, 1, 2, 1, 1, 1, 0, 2, 1, 1, 1, 12, 30, 0, Piano",
                   "stazione, 13000, 2, 600, 1, 2, 1, 1, 1, 0, 2, 1, 1, 1, 12, 40, 0, Monte"}),
       {{"l_1-.txt", 2, 31, kWarning, 356, "flag3 1 of \"Borgo\" is stored as 0: cleared for the first station"},
        {"l_1-.txt", 3, 28, kWarning, 356, "flag4 2 of \"Villa\" is stored as 0: cleared for a zone under 600 m"},
        {"l_1-.txt", 4, 31, kWarning, 356, "flag3 1 of \"Piano\" is stored as 0: cleared for a zone of kind 5 to 8"}}},
      {"curves that vanish",
       line_text({"curvad4, 4200, -350", "curvas2, 6000, 0", "curvad3, 8000, 50"}),
       train_text({"velocita, 0, 100"}),
       {{"l_linea.txt", 4, 16, kWarning, 355, "a curve of -350 m vanishes: the plan turns nowhere"},
        {"l_linea.txt", 5, 16, kWarning, 355, "a curve of 0 m vanishes: the plan turns nowhere"}}},
      {"a line source without \"[generale]\"",
       "[general]\r\nlunghezza percorso, 30000\r\n[pendenze]\r\npendenza, 0, 5\r\npendenza, 1000, 6\r\n[fine]\r\n",
       train_text({"velocita, 0, 100"}),
       {{"l_linea.txt", 0, 0, kError, 102,
         "the line source file has no \"[generale]\" section: none of its 3 records are read, nothing is compiled and "
         "no file is written"}}},
  };
  for (const Mistake& m : mistakes) {
    SCOPED_TRACE(m.what);
    const CheckResult r = check(m.line, m.train);
    std::vector<std::string> got, expected;
    for (const Diagnostic& d : r.diagnostics) got.push_back(described(d));
    for (const Expected& e : m.diagnostics) expected.push_back(described(e));
    EXPECT_EQ(got, expected);
  }
}

// The example of each warning's row of the error table gives that warning
// once and no other warning. Some slips bring the error they cause with
// them (a comma missing moves the values onto a field that does not read).
TEST(CheckSources, EachWarningsExampleGivesExactlyThatWarning) {
  for (const ErrorInfo& e : error_table()) {
    if (e.stage != ErrorStage::kWarning) continue;
    SCOPED_TRACE(e.code);
    const ExampleTexts texts = example_texts(e.example);
    ASSERT_TRUE(texts.line);
    const CheckResult r = check(*texts.line, texts.train);
    std::vector<int32_t> warnings;
    for (const Diagnostic& d : r.diagnostics) {
      const auto info = d.code ? error_info(*d.code) : std::nullopt;
      if (info && info->stage == ErrorStage::kWarning) warnings.push_back(*d.code);
    }
    EXPECT_EQ(warnings, std::vector<int32_t>{e.code});
  }
}

TEST(CheckSources, PassErrorsStandAtTheSlowdownTheyConcern) {
  // A slowdown whose three bands before the start are all taken by signals.
  std::vector<std::string> rows;
  for (int c = 80; c <= 99; ++c) rows.push_back("abbattimento, " + std::to_string(c * 50) + ", 270");
  rows.push_back("rallentamento, 5000, 60, 400, 0, 0, 0");
  std::string train = "[generale]\r\n";
  for (const auto& row : rows) train += row + "\r\n";
  train += "[fine]\r\n";
  const CheckResult r = check(line_text({"pendenza, 0, 0"}), train);
  ASSERT_FALSE(r.diagnostics.empty());
  for (const Diagnostic& d : r.diagnostics) {
    EXPECT_EQ(d.code, 12) << d.message;
    EXPECT_EQ(d.file, "l_1-.txt");
    EXPECT_EQ(d.line, 22);  // the slowdown's record
    EXPECT_TRUE(d.metres.has_value());
  }
}

// A text can hold more problems than anyone reads: each file lists the
// first ones in file order and ends with one diagnostic that stands for the
// rest, which the counts still take in. The error of line 4 is found last
// (by the compile, after the linter's warnings) and is listed all the same.
TEST(CheckSources, EachFileListsItsFirstProblemsAndOneForTheRest) {
  const size_t near_misses = kListedPerFile + 500;
  std::string line = "[generale]\r\nlunghezza percorso, 30000\r\n[pendenze]\r\npendenza, x, 5\r\n";
  for (size_t i = 0; i < near_misses; ++i) line += "pendenz\r\n";
  line += "pendenza, y, 5\r\n[fine]\r\n";
  const CheckResult r = check(line, "[generale]\r\nvelocita, 0, 100\r\nsegnal\r\n[fine]\r\n");

  std::vector<const Diagnostic*> of_line, of_train;
  for (const Diagnostic& d : r.diagnostics) (d.file == "l_linea.txt" ? of_line : of_train).push_back(&d);
  ASSERT_EQ(of_line.size(), kListedPerFile + 1);
  EXPECT_EQ(of_line[0]->code, 25);
  EXPECT_EQ(of_line[0]->line, 4);
  for (size_t i = 1; i < kListedPerFile; ++i) {
    // A near miss loses its record: an error unless allowed.
    EXPECT_EQ(of_line[i]->severity, Severity::kError);
    EXPECT_EQ(of_line[i]->code, 307);
    EXPECT_EQ(of_line[i]->line, static_cast<int>(4 + i)) << i;
  }
  // The rest: the near misses of lines 1004 to 1504 and the error of line 1505.
  const Diagnostic& more = *of_line.back();
  EXPECT_TRUE(more.stands_for_more());
  EXPECT_EQ(more.more_errors, 502u);
  EXPECT_EQ(more.more_warnings, 0u);
  EXPECT_EQ(more.more_by_code.at(307).errors, 501u);  // what --allow 307 counts again
  EXPECT_EQ(more.severity, Severity::kError);
  EXPECT_EQ(more.line, 0);
  EXPECT_NE(more.message.find("and 502 more problems (502 errors, 0 warnings)"), std::string::npos) << more.message;
  // The train source has a listing of its own.
  ASSERT_EQ(of_train.size(), 1u);
  EXPECT_NE(of_train[0]->message.find("did you mean segnale?"), std::string::npos);
  EXPECT_EQ(r.errors(), near_misses + 3);
  EXPECT_EQ(r.warnings(), 0u);
}

}  // namespace
}  // namespace scenario::tool
