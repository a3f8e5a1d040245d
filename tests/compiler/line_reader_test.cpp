/*
 * Tests the reader of the line source, mostly through the fixture's run_line, which runs only the
 * line phase, and run_memorizza_dati, which runs the whole compile so the fate of both sources can
 * be checked. The cases cover how the route length sizes the grid and the plan, which keywords are
 * recognised and where, the code repetition record, the replacement of hyphenated fields, the last
 * field of a file, and refusals against run-time failures. Each case reads the resulting
 * RouteModel: its error code and position, records of table, grid cells and the plan profile.
 */
#include "compiler/line_reader.h"

#include <gtest/gtest.h>

#include <vector>

#include "compiler/error_codes.h"
#include "tests/compiler/line_source_fixture.h"

namespace scenario {
namespace {

using testing::crlf_text;
using testing::line_file;
using testing::run_line;
using testing::run_memorizza_dati;

// The cases fit grid_end = length / 50 rounded half to even, plus 140: 1025 gives 20.5, so 20 and
// 160, while 1075 gives 21.5, so 22 and 162. The grid holds grid_end + 1 cells, and the plan runs
// 7000 m past the route.
TEST(LineReader, RouteLengthSizesGridAndPlan) {
  struct Case {
    int32_t length;
    int32_t grid_end;
  };
  for (const Case c : {Case{220000, 4540}, Case{1025, 160}, Case{1075, 162}, Case{25, 140}, Case{1000000, 20140}}) {
    SCOPED_TRACE(c.length);
    const auto r = run_line(line_file(c.length, ""));
    EXPECT_EQ(r.model.ErrorCode, 0);
    EXPECT_TRUE(r.result.go_on);
    EXPECT_EQ(r.model.table[84].long2, c.length);
    EXPECT_EQ(r.model.grid_end, c.grid_end);
    EXPECT_EQ(r.model.grid.size(), static_cast<size_t>(c.grid_end) + 1);
    EXPECT_EQ(r.model.profile_end, c.length + 7000);
    EXPECT_EQ(r.model.profile.last(), c.length + 7000);
  }
}

// "Lunghezza Percorso" is read despite its capitals, while "SFONDO tre, 9" does not replace the 7
// of "sfondo tre", so case is ignored for some keywords and not for others.
TEST(LineReader, GeneralRowsFollowTheirCaseRulesAndFields) {
  const auto r = run_line(
      crlf_text({"[generale]", "Lunghezza Percorso,    1000", "progressiva chilometrica uno,    23450,    218300,    1",
            "Progressiva chilometrica due,    700,    800,    0", "sfondo uno,    129300", "sfondo due,    1",
            "sfondo tre,    7", "SFONDO tre,    9", "[curve]", "[fine]"}));
  EXPECT_EQ(r.model.ErrorCode, 0);
  EXPECT_EQ(r.model.grid_end, 160);  // the length keyword ignores case
  // A capital P is not "progressiva": its numbers pass unrecognised and
  // record 82 stays zero; the ordering moves the reference one to 81.
  EXPECT_EQ(r.model.table[81].long1, 23450);
  EXPECT_EQ(r.model.table[81].long2, 218400);
  EXPECT_EQ(r.model.table[82].long1, 0);
  EXPECT_EQ(r.model.table[82].long2, 0);
  // Background one goes to long1, two to long3, three to long2.
  EXPECT_EQ(r.model.table[85].long1, 129300);
  EXPECT_EQ(r.model.table[85].long3, 1);
  EXPECT_EQ(r.model.table[85].long2, 7);
}

// Record 86 keeps start and end as read even when refused; long3 takes the digit from the keyword,
// the first one when two are given, and stays 0 when the end is 0 or the record is refused.
TEST(LineReader, CodeRepetitionRecord) {
  struct Case {
    const char* row;
    int32_t code;
    int32_t long1, long2, long3;
  };
  const Case cases[] = {
      {"ripetizione segnali 9 codici,    11000,    220000", 0, 11000, 220000, 9},
      {"ripetizione segnali 9 codici,    11000,    0", 0, 11000, 0, 0},
      {"ripetizione segnali 4 o 9 codici,    50,    100", 0, 50, 100, 4},
      {"ripetizione segnali 9 codici,    11025,    0", 3, 11025, 0, 0},
      {"ripetizione segnali 9 codici,    -50,    220025", 4, -50, 220025, 0},
      {"ripetizione segnali codici,    11000,    220000", 5, 11000, 220000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const auto r = run_line(crlf_text({"[generale]", "lunghezza percorso, 220000", c.row, "[curve]", "[fine]"}));
    EXPECT_EQ(r.model.ErrorCode, c.code);
    // Only a clean read lets the train phase go on.
    EXPECT_EQ(r.result.go_on, c.code == 0);
    EXPECT_FALSE(r.line_left());
    const ScenarioRecord& rec = r.model.table[86];
    EXPECT_EQ(rec.long1, c.long1);
    EXPECT_EQ(rec.long2, c.long2);
    EXPECT_EQ(rec.long3, c.long3);
  }
}

// 1000000 m is the longest accepted route; zero and negative lengths are refused with their own
// code.
TEST(LineReader, RouteLengthLimits) {
  struct Case {
    int32_t length;
    int32_t code;
  };
  for (const Case c : {Case{1000000, 0}, Case{1000001, 1}, Case{0, 201}, Case{-25, 201}}) {
    SCOPED_TRACE(c.length);
    const auto r = run_line(line_file(c.length, "pendenza,  0,   0\r\n"));
    EXPECT_EQ(r.model.ErrorCode, c.code);
    EXPECT_EQ(r.model.table[84].long2, c.length);  // kept as read, even when refused
    // A refused length leaves the grid unsized.
    EXPECT_EQ(r.model.grid_sized(), c.code == 0);
    EXPECT_EQ(r.result.go_on, c.code == 0);
    EXPECT_FALSE(r.line_left());
  }
}

TEST(LineReader, HyphenFieldsBeforeKeywords) {
  struct Case {
    const char* what;
    std::string text;
    int32_t grid_end;  // 160 when the length 1000 was read, else 0
    uint8_t gradient;  // of cell 0: 105 when the line record was read
  };
  // The general case hyphenates the length keyword, so reading it shows as grid_end 160; the line
  // case hyphenates the gradient keyword, so reading it shows as gradient 105 in cell 0, and the
  // plain 100 when it was replaced.
  auto general = [](const std::string& before_length) {
    return "[generale]\r\n" + before_length + "lunghezza-percorso,  1000\r\n[curve]\r\npendenza, 0, 5\r\n[fine]\r\n";
  };
  auto line = [](const std::string& before_gradient) {
    return "[generale]\r\nlunghezza percorso,  1000\r\n[curve]\r\n" + before_gradient +
           "pendenza-x,  0,  5\r\n[fine]\r\n";
  };
  // Builds n fields that are a lone hyphen, each using up one replacement.
  auto hyphens = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "-\r\n";
    return s;
  };
  // A keyword that holds "-" is itself replaced, unless the replacements are
  // used up by the hyphen fields before it: ten in the general section, two
  // in the line section.
  const Case cases[] = {
      {"general: hyphenated keyword after ten hyphen fields is read", general(hyphens(10)), 160, 105},
      {"general: after nine it is replaced by its value", general(hyphens(9)), 0, 0},
      {"line: hyphenated keyword after two hyphen fields is read", line(hyphens(2)), 160, 105},
      {"line: after one it is replaced by its value", line(hyphens(1)), 160, 100},
      {"line: plain hyphen fields are skipped",
       "[generale]\r\nlunghezza percorso, 1000\r\n[curve]\r\n---\r\n---\r\n"
       "---\r\npendenza, 0, 5\r\n[fine]\r\n",
       160, 105},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = run_line(c.text);
    EXPECT_EQ(r.model.grid_end, c.grid_end);
    if (c.grid_end != 0) {
      EXPECT_EQ(r.cell(0).gradient, c.gradient);
    }
  }
}

// In the line section a keyword is found inside a longer field and in any case; general keywords
// met after "[curve]" are ignored, so the second length and the background value leave no mark.
TEST(LineReader, KeywordsAreSubstringsOnTheRightSideOfTheGeneralSection) {
  const auto r = run_line(crlf_text({"[generale]", "lunghezza percorso,    1000", "pendenza,  0,   7", "[curve]",
                                "ZZPENDENZAzz,  0,   5", "sfondo uno,  44", "lunghezza percorso,   2000", "[fine]"}));
  EXPECT_EQ(r.model.ErrorCode, 0);
  EXPECT_EQ(r.cell(0).gradient, 105);  // a line record inside a longer field, in capitals
  EXPECT_EQ(r.model.grid_end, 160);    // general records after the section are not recognised
  EXPECT_EQ(r.model.table[85].long1, 0);
}

// A field with nothing after it is not acted on: a trailing "[generale]" gives the same code as an
// empty source, and a trailing line keyword compiles with no error.
TEST(LineReader, TheLastFieldOfTheFileIsNeverHandled) {
  struct Case {
    const char* what;
    std::string text;
    int32_t code;
  };
  const Case cases[] = {
      {"\"[generale]\" as the last field", "pendenza\r\n[generale]\r\n", 102},
      {"the length keyword as the last field of the general section", "[generale]\r\nlunghezza percorso", 200},
      {"a line keyword as the last field", "[generale]\r\nlunghezza percorso, 1000\r\n[curve]\r\nmontagna\r\n", 0},
      {"a line keyword as the last field after a hyphen field",
       "[generale]\r\nlunghezza percorso, 1000\r\n[curve]\r\n-\r\nmontagna", 0},
      {"an empty source", "", 102},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = run_line(c.text);
    EXPECT_EQ(r.model.ErrorCode, c.code);
    EXPECT_FALSE(r.line_left());
  }
}

// With neither "[curve]" nor "[fine]" the reader still finishes the length-1000 grid and the plan
// past it.
TEST(LineReader, AFileEndingInsideTheGeneralSectionStillEndsNormally) {
  const auto r = run_line("[generale]\r\nlunghezza percorso,   1000\r\nsfondo uno, 5\r\n");
  EXPECT_EQ(r.model.ErrorCode, 0);
  EXPECT_TRUE(r.result.go_on);
  EXPECT_EQ(r.cell(157).gradient, 100);               // the gradient tail ran
  // Column 1 of the profile is y; at metre 7998 it equals the metre, so the plan tail runs
  // straight.
  EXPECT_EQ(r.model.profile.value(7998, 1), 7998.0);  // so did the plan tail
}

// Every refusal stops the phase: the line source is deleted, the train
// source is left for nobody, and the train phase does not run.
TEST(LineReader, RefusalsDeleteTheLineSourceAndStop) {
  // Eighty-one montagne 200 m apart from 1000, so the refused 81st starts at 1000 + 200 * 80 =
  // 17000.
  std::string eighty_one_montagne;
  for (int i = 0; i < 81; ++i) eighty_one_montagne += "montagna, " + std::to_string(1000 + 200 * i) + ", 1100, 2\r\n";
  std::string eighty_one_boards;
  // Eighty-one sign boards 50 m apart from 1000, so the refused 81st lies at 1000 + 50 * 80 =
  // 5000.
  for (int i = 0; i < 81; ++i)
    eighty_one_boards += "cartello_indicatore, " + std::to_string(1000 + 50 * i) + ", (x)\r\n";
  struct Case {
    const char* what;
    std::string text;
    int32_t code;
    // When empty, ErrorPosition must stay 0.
    std::optional<int32_t> position;
  };
  const Case cases[] = {
      {"no [generale]", crlf_text({"lunghezza percorso, 1000", "[fine]"}), error::kNoGeneralSection, {}},
      {"no route length",
       crlf_text({"[generale]", "sfondo uno, 1", "[curve]", "pendenza, 0, 1", "[fine]"}),
       error::kNoRouteLength,
       {}},
      {"route too long", line_file(1000001, ""), error::kRouteTooLong, {}},
      {"curve without class digit", line_file(1000, "curvad,  100,  50\r\n"), error::kBadCurve, {}},
      {"speed boards on a taken cell",
       line_file(10000,
                 "indicatori_vmax, 5025, 1,1,1,0,1,1,1,0\r\n"
                 "indicatori_vmax, 5075, 1,1,1,0,1,1,1,0\r\n"),
       error::kSpeedBoardsOccupied, 5075},
      {"sign board on a speed board",
       line_file(10000,
                 "indicatori_vmax, 5025, 1,1,1,0,1,1,1,0\r\n"
                 "cartello_indicatore, 5050, (x)\r\n"),
       error::kSignBoardOccupied, 5050},
      {"an 81st montagna", line_file(220000, eighty_one_montagne), error::kTooManyMontagne, 17000},
      {"an 81st sign board", line_file(220000, eighty_one_boards), error::kTooManySignBoards, 5000},
      {"a montagna whose first cell lies before the line", line_file(1000, "montagna, -100, 500, 2\r\n"),
       error::kNegativePosition, -100},
      {"speed boards whose cell lies before the line", line_file(1000, "indicatori_vmax, -100, 1,1,1,0,1,1,1,0\r\n"),
       error::kNegativePosition, -100},
      {"a sign board whose cell lies before the line", line_file(1000, "cartello_indicatore, -76, (x)\r\n"),
       error::kNegativePosition, -76},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = run_memorizza_dati(c.text);
    EXPECT_EQ(r.model.ErrorCode, c.code);
    EXPECT_EQ(r.model.ErrorPosition, c.position.value_or(0));
    // A refusal deletes the line source but leaves the train source in place.
    EXPECT_FALSE(r.line_left());
    EXPECT_TRUE(r.train_left());
  }
}

// Without a line source the reader stops at once: ErrorPosition keeps its earlier 777 and the
// train source is not touched.
TEST(LineReader, MissingLineSourceDeletesNothing) {
  RouteModel m;
  reset_model(m, 1);
  m.ErrorPosition = 777;
  MemorySources s;
  s.set(SourceKind::kTrain, "train");
  CompileContext ctx(m, s);
  const LinePhaseResult r = read_line_source(ctx);
  EXPECT_FALSE(r.go_on);
  EXPECT_EQ(m.ErrorCode, error::kNoLineSource);
  EXPECT_EQ(m.ErrorPosition, 777);
  EXPECT_TRUE(s.exists(SourceKind::kTrain));
}

// Board (b) at 226950 falls beyond the grid of a 220000 m route; the loop ends there, so (c) at
// 1000 is never placed, yet the train phase still goes on.
TEST(LineReader, PositionCheckEndsTheLoopButTheTrainPhaseRuns) {
  const auto r = run_line(line_file(220000,
                                    "cartello_indicatore,  226900,  (a)\r\n"
                                    "cartello_indicatore,  226950,  (b)\r\n"
                                    "cartello_indicatore,  1000,  (c)\r\n"));
  EXPECT_EQ(r.model.ErrorCode, error::kBeyondGrid);
  EXPECT_EQ(r.model.ErrorPosition, 226950);
  EXPECT_TRUE(r.result.go_on);
  // Sign boards take records from 80 downward, so one placed board leaves 79 as the next free one.
  EXPECT_EQ(r.result.next_free_sign_record, 79);  // only (a) was placed
  EXPECT_EQ(r.model.table[80].text, "(a)");
  EXPECT_FALSE(r.line_left());
  // The gradient tail still fills the grid's last cells after the loop ends early.
  EXPECT_EQ(r.cell(4537).gradient, 100);  // the tail still runs
}

// Unlike refusals, each of these failures deletes both sources, and all of them record the same
// run-time code.
TEST(LineReader, RunTimeFailuresGoThroughTheErrorHandler) {
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"a value that is not a number", line_file(1000, "pendenza,  1.5,  0\r\n")},
      {"a length outside 32 bits", "[generale]\r\nlunghezza percorso, 3000000000\r\n[curve]\r\n[fine]\r\n"},
      {"a record cut off by the end of the file",
       "[generale]\r\nlunghezza percorso, 1000\r\n[curve]\r\nmontagna, 5, 6"},
      {"general hyphen fields running past the end", "[generale]\r\nlunghezza percorso, 1000\r\n-\r\n-"},
      {"a speed value beyond 16 bits", line_file(1000, "indicatori_vmax, 100, 2000,1,1,0,1,1,1,0\r\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = run_memorizza_dati(c.text);
    EXPECT_EQ(r.model.ErrorCode, error::kRuntimeFailure);
    EXPECT_FALSE(r.line_left());
    EXPECT_FALSE(r.train_left());
  }
}

// Hears the errors with the record that caused them.
struct Recorder : CompileObserver {
  struct Heard {
    int32_t code;
    std::optional<SourceLocation> where;
    std::string record;
  };
  std::vector<Heard> heard;
  void error_recorded(const ErrorEvent& e) override { heard.push_back({e.code, e.where, e.record}); }
};

// The speed boards and the gradient are accepted; only the sign board at 5075 is refused, on the
// cell the speed boards at 5025 took.
TEST(LineReader, DiagnosticsNameTheRefusedRecord) {
  RouteModel m;
  reset_model(m, 1);
  MemorySources s;
  s.set(SourceKind::kLine, line_file(10000,
                                     "pendenza, 0, 0\r\n  indicatori_vmax, 5025, 1,1,1,0,1,1,1,0\r\n"
                                     "cartello_indicatore, 5075, (x)\r\n"));
  Recorder rec;
  CompileContext ctx(m, s, &rec);
  read_line_source(ctx);
  // Asserting exactly one event first keeps the indexing below in range.
  ASSERT_EQ(rec.heard.size(), 1u);
  EXPECT_EQ(rec.heard[0].code, error::kSignBoardOccupied);
  ASSERT_TRUE(rec.heard[0].where);
  // The location points at the start of the refused record, the sixth line of the file that
  // line_file builds.
  EXPECT_EQ(rec.heard[0].where->line, 6);
  EXPECT_EQ(rec.heard[0].where->column, 1);
  EXPECT_EQ(rec.heard[0].record, "cartello_indicatore");
}

}  // namespace
}  // namespace scenario
