// Every problem of a pair of sources in one run: the records the compile
// would refuse one after another, each placed on its value and naming what
// already holds its cell, with the compile's own outcome unchanged.
#include "tools/session/check_sources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario/builtin_texts.h"
#include "scenario/text_file.h"
#include "tests/compiler/train_fixture.h"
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

TEST(CheckSources, TheBuiltInSourcesGiveNoDiagnostic) {
  const CheckResult r = check(encode_lines(builtin_line_text()), encode_lines(builtin_train_text()));
  EXPECT_TRUE(r.diagnostics.empty()) << lines_of(r).front();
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
      "l_linea.txt:5:17: error: a field could not be read: \"1x5\" is not a whole number; the compile stops here "
      "[code 25]",
      "l_linea.txt:5:17: note: correct the field the diagnostic points at",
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
