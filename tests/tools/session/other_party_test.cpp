// Every compile error names the other party: the station before one too
// close, what holds each cell the cab-code placement tried, the field that
// could not be read with what it reads, the record in track cell 1 when a
// final check fails. One small pair of sources per case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/session/check_sources.h"

namespace scenario::tool {
namespace {

// The file names given to the check, which the expected diagnostics and notes quote back, as in
// "l_1-.txt:2".
constexpr const char* kLine = "l_linea.txt";
constexpr const char* kTrain = "l_1-.txt";

// A related note that a diagnostic is expected to carry, compared field by field and in order.
struct Note {
  std::string file;
  int line = 0;
  std::string message;
};

// One compile error case: the pair of sources, then everything the single error diagnostic must
// report.
struct Case {
  const char* name;
  std::string line_source;
  std::string train_source;
  int32_t code;
  // Final-check cases also expect line and column 0, since the diagnostic points at no place in
  // either source.
  std::string file;  // empty for a failed final check, which has no place
  int line;
  int column;
  std::string message;
  std::vector<Note> notes;
  // Left empty by the station cases, so their remedy text is not compared.
  std::string remedy;  // checked when given
};

// Lets gtest print a failing parameter by its case name instead of by its raw bytes.
std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.name; }

// Puts a carriage return before each line feed, so every source line ends in CRLF; for example
// "a\nb\n" becomes "a\r\nb\r\n".
std::string crlf(const std::string& text) {
  std::string out;
  for (char ch : text) {
    if (ch == '\n') out += '\r';
    out += ch;
  }
  return out;
}

// The sources: the records after the general section (the line source's
// first record is on line 4, the train source's on line 2).
std::string line_source(const std::string& records = {}) {
  return crlf("[generale]\nlunghezza percorso, 30000\n[cartelli]\n" + records + "[fine]\n");
}
// A train source with at least one record: one without any is a slip of its own.
std::string train_source(const std::string& records = "velocita, 0, 100\n") {
  // The default record keeps cases whose fault lies in the line source from also tripping over an
  // empty train source.
  return crlf("[generale]\n" + records + "[fine]\n");
}

// Both sources go in as bytes, so no file is read; only the route and train names and the two file
// names surround them.
CheckResult check(const Case& c) {
  return check_sources(CheckInput{.line_file = kLine,
                                  .train_file = kTrain,
                                  .line_bytes = c.line_source,
                                  .train_bytes = c.train_source,
                                  .route = "l",
                                  .train = "1"});
}

// Starts with a comma, so prepending "segnale, <position>" yields a whole signal record.
const std::string kSignalRow = ", 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\n";
// Worked numbers: 24 m gives 24/50+1 = 1.48, so cell 1, while 25 m gives 1.5, which rounds to even
// 2. A board at -24 m gives 0.52, so cell 1. The signal cases use the same rule: 3500, 3550 and
// 3600 m land in cells 71, 72 and 73.
const std::string kObjectCell = "its cell is position / 50 + 1, rounded halves to even";
// Shared by every final-check case: the thresholds are the first positions the two cell rules move
// out of cell 1.
const std::string kFinalRemedy =
    "move the object in track cell 1 on: a signal, a slowdown or a board to 25 m or more, a code change to 75 m or "
    "more";

// Each case's expected column points at the offending field. In "stazione, 4400" the position
// begins at column 11, and in "velocita, 1250, 12x" the third field begins at column 17. For a
// missing field the column is 15, one past the end of "velocita, 1250".
std::vector<Case> cases() {
  // The station cases expect a 200 m gap after zone ends of 4100 m, and in the second case a zone
  // start 1200 m before that end, so a station listed out of order also falls under code 22. The
  // cab-code cases expect notes in the order the placement tried cells, not in source order.
  // WalkFull, for example, names cells 109, 108 and then 110.
  return {
      {"StationsTooClose",
       line_source(),
       train_source("stazione, 4000, 2, 200, 1,0,0, 1,1,0, 2,1,1, 1, 12,13,0, Borgo\n"
                    "stazione, 4400, 2, 200, 1,0,0, 1,1,0, 2,1,1, 1, 12,30,0, Piano\n"),
       22,
       kTrain,
       3,
       11,
       "a station's zone starts less than 350 m after the previous station's zone ends: record \"stazione\", at 4400 "
       "m; the compile stops here",
       {{kTrain, 2,
         "the station before, \"Borgo\" at l_1-.txt:2, has its zone end at 4100 m; this station's zone starts at "
         "4300 m, 200 m after it (at least 350 m after it is needed)"}},
       ""},
      {"StationListedBeforeTheOneBefore",
       line_source(),
       train_source("stazione, 4000, 2, 200, 1,0,0, 1,1,0, 2,1,1, 1, 12,13,0, Borgo\n"
                    "stazione, 3000, 2, 200, 1,0,0, 1,1,0, 2,1,1, 1, 12,30,0, Piano\n"),
       22,
       kTrain,
       3,
       11,
       "a station's zone starts less than 350 m after the previous station's zone ends: record \"stazione\", at 3000 "
       "m; the compile stops here",
       {{kTrain, 2,
         "the station before, \"Borgo\" at l_1-.txt:2, has its zone end at 4100 m; this station's zone starts at "
         "2900 m, 1200 m before it (at least 350 m after it is needed)"}},
       ""},
      {"NoCellBeforeSignal",
       line_source(),
       train_source("rallentamento, 5000, 60, 500, 0, 0, 0\nsegnale, 3500" + kSignalRow + "segnale, 3550" + kSignalRow +
                    "segnale, 3600" + kSignalRow),
       11,
       kTrain,
       5,
       1,
       "no free cell for a cab-code change point before a signal near a slowdown warning board at 3650 m (cell 73), "
       "placing codes for the signal in cell 73",
       {{kTrain, 4, "cell 72 already holds the signal of \"segnale\" at l_1-.txt:4"},
        {kTrain, 3, "cell 71 already holds the signal of \"segnale\" at l_1-.txt:3"}},
       ""},
      {"BandFull",
       line_source(),
       train_source("rallentamento, 5000, 60, 500, 0, 0, 0\nsegnale, 4650" + kSignalRow + "segnale, 4700" + kSignalRow +
                    "segnale, 4750" + kSignalRow),
       12,
       kTrain,
       2,
       1,
       "a band before a slowdown start has no free cell for a cab-code change point at 5050 m (cell 101), placing "
       "codes for the slowdown start in cell 101",
       {{kTrain, 5, "cell 96 already holds the signal of \"segnale\" at l_1-.txt:5"},
        {kTrain, 4, "cell 95 already holds the signal of \"segnale\" at l_1-.txt:4"},
        {kTrain, 3, "cell 94 already holds the signal of \"segnale\" at l_1-.txt:3"}},
       ""},
      {"WalkFull",
       line_source(),
       train_source("rallentamento, 5000, 60, 1000, 0, 0, 0\nsegnale, 5350" + kSignalRow + "segnale, 5400" +
                    kSignalRow + "segnale, 5450" + kSignalRow),
       13,
       kTrain,
       2,
       1,
       "no free cell for a cab-code change point along or after a slowdown at 5450 m (cell 109), placing codes for "
       "the slowdown start in cell 101",
       {{kTrain, 4, "cell 109 already holds the signal of \"segnale\" at l_1-.txt:4"},
        {kTrain, 3, "cell 108 already holds the signal of \"segnale\" at l_1-.txt:3"},
        {kTrain, 5, "cell 110 already holds the signal of \"segnale\" at l_1-.txt:5"}},
       ""},
      {"FieldNotANumber",
       line_source(),
       train_source("velocita, 1250, 12x\n"),
       25,
       kTrain,
       2,
       17,
       "the field \"velocita\" of \"velocita\" (km/h, 0 to 1277) reads \"12x\": not a whole number; the compile stops "
       "here",
       {},
       "write \"velocita\" as a whole number, 0 to 1277"},
      {"FieldOutsideItsType",
       line_source(),
       train_source("velocita, 1250, 99999999999\n"),
       25,
       kTrain,
       2,
       17,
       "the field \"velocita\" of \"velocita\" (km/h, 0 to 1277) reads \"99999999999\": outside the range of a 32-bit "
       "integer (-2147483648 to 2147483647); the compile stops here",
       {},
       "write \"velocita\" as a whole number, 0 to 1277"},
      {"FieldMissing",
       line_source(),
       crlf("[generale]\nvelocita, 1250"),
       25,
       kTrain,
       2,
       15,
       "the field \"velocita\" of \"velocita\" (km/h, 0 to 1277) is missing: the file ends before it; the compile "
       "stops here",
       {},
       "give the record all its fields: velocita, posizione, velocita"},
      {"SignalInCellOne",
       line_source(),
       train_source("segnale, 24" + kSignalRow),
       1250,
       "",
       0,
       0,
       "final check failed, \" Errore n. 1250\": track cell 1 already holds a first value where the marker 5121 "
       "goes; no file was written",
       {{kTrain, 2,
         "cell 1 already holds the signal of \"segnale\" at l_1-.txt:2; a signal at 0 to 24 m stands in cell 1: " +
             kObjectCell}},
       kFinalRemedy},
      {"SignalWithOnlyASecondValueInCellOne",
       line_source(),
       train_source("segnale, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0\n"),
       1251,
       "",
       0,
       0,
       "final check failed, \" Errore n. 1251\": track cell 1 already holds a second value where the grid check code "
       "goes; no file was written",
       {{kTrain, 2,
         "cell 1 already holds the signal of \"segnale\" at l_1-.txt:2; a signal at 0 to 24 m stands in cell 1: " +
             kObjectCell}},
       kFinalRemedy},
      {"SlowdownInCellOne",
       line_source(),
       train_source("rallentamento, 0, 60, 500, 0, 0, 0\n"),
       1250,
       "",
       0,
       0,
       "final check failed, \" Errore n. 1250\": track cell 1 already holds a first value where the marker 5121 "
       "goes; no file was written",
       {{kTrain, 2,
         "cell 1 already holds the slowdown start of \"rallentamento\" at l_1-.txt:2; a slowdown's start or end at 0 "
         "to 24 m stands in cell 1: " +
             kObjectCell}},
       kFinalRemedy},
      {"BoardBeforeTheStartInCellOne",
       line_source("cartello_indicatore, -24, (x)\n"),
       train_source(),
       1250,
       "",
       0,
       0,
       "final check failed, \" Errore n. 1250\": track cell 1 already holds a first value where the marker 5121 "
       "goes; no file was written",
       {{kLine, 4,
         "cell 1 already holds the sign board of \"cartello_indicatore\" at l_linea.txt:4; a board at -24 to 24 m "
         "stands in cell 1: " +
             kObjectCell}},
       kFinalRemedy},
      {"CodeChangeAt26mInCellOne",
       line_source(),
       train_source("abbattimento, 26, 270\n"),
       1250,
       "",
       0,
       0,
       "final check failed, \" Errore n. 1250\": track cell 1 already holds a first value where the marker 5121 "
       "goes; no file was written",
       {{kTrain, 2,
         "cell 1 already holds the cab-code change point of \"abbattimento\" at l_1-.txt:2; a code change at 26 to 74 "
         "m stands in cell 1: its cell is position / 50, rounded halves to even"}},
       kFinalRemedy},
      {"CodeChangeAt74mInCellOne",
       line_source(),
       train_source("abbattimento, 74, 270\n"),
       1250,
       "",
       0,
       0,
       "final check failed, \" Errore n. 1250\": track cell 1 already holds a first value where the marker 5121 "
       "goes; no file was written",
       {{kTrain, 2,
         "cell 1 already holds the cab-code change point of \"abbattimento\" at l_1-.txt:2; a code change at 26 to 74 "
         "m stands in cell 1: its cell is position / 50, rounded halves to even"}},
       kFinalRemedy},
  };
}

// Each Case is run as its own test instance, so one failing case does not hide the others.
class NamesTheOtherParty : public ::testing::TestWithParam<Case> {};

TEST_P(NamesTheOtherParty, InTheDiagnosticOfItsCode) {
  const Case& c = GetParam();
  const CheckResult r = check(c);
  std::vector<const Diagnostic*> errors;
  // Only error-severity diagnostics count; warnings or other notes the check emits alongside are
  // ignored.
  for (const Diagnostic& d : r.diagnostics)
    if (d.severity == Severity::kError) errors.push_back(&d);
  // ASSERT rather than EXPECT, so the test stops before front() could dereference an empty vector.
  // On failure it prints the last error found to show what came out instead.
  ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? std::string() : format_diagnostic(*errors.back()));
  const Diagnostic& d = *errors.front();
  EXPECT_EQ(d.code, c.code);
  // An empty expected file means the diagnostic itself must carry an empty file.
  EXPECT_EQ(d.file, c.file);
  EXPECT_EQ(d.line, c.line);
  EXPECT_EQ(d.column, c.column);
  EXPECT_EQ(d.message, c.message);
  // The sizes must match before the loop indexes d.related by the expected note count, or it could
  // read past the end.
  ASSERT_EQ(d.related.size(), c.notes.size()) << format_diagnostic(d);
  for (size_t i = 0; i < c.notes.size(); ++i) {
    // Tags each mismatch with the note index, since several notes share a file and differ only in
    // line and message.
    SCOPED_TRACE(i);
    EXPECT_EQ(d.related[i].file, c.notes[i].file);
    EXPECT_EQ(d.related[i].line, c.notes[i].line);
    EXPECT_EQ(d.related[i].message, c.notes[i].message);
  }
  // An empty remedy means no check, so a case can leave the remedy unconstrained rather than
  // demand that none exists.
  if (!c.remedy.empty()) {
    EXPECT_EQ(d.remedy, c.remedy);
  }
}

// Test names come from Case::name, so every name must be unique and consist of letters, digits or
// underscores for gtest to accept it.
INSTANTIATE_TEST_SUITE_P(EveryError, NamesTheOtherParty, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scenario::tool
