// The warnings of what the formats silently change or ignore: a table of
// author mistakes, each with the one warning it must give, the stored values
// the warnings name checked against a compile of the same sources, and the
// built-in sources, which must give none.
#include "tools/checks/record_warnings.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "app/run_sequence.h"
#include "compiler/arith.h"
#include "compiler/compile_context.h"
#include "compiler/error_codes.h"
#include "compiler/source_store.h"
#include "output/memorizza_percorso.h"
#include "scenario/dati.h"
#include "tools/diagnostics/warning_policy.h"
#include "tests/support/file_bytes.h"

namespace scenario::tool {
namespace {

using scenario::testing::crlf_text;

// A line source of 10000 m whose line records start on line 4.
std::string line_with(std::initializer_list<std::string_view> records) {
  std::string out = crlf_text({"[generale]", "lunghezza percorso, 10000", "[pendenze]"});
  for (auto r : records) out.append(r).append("\r\n");
  // Closing with "[fine]" means no record is the text's last field. The lost-keyword cases below
  // build that on purpose by leaving "[fine]" out.
  return out + "[fine]\r\n";
}

// A train source whose records start on line 2.
std::string train_with(std::initializer_list<std::string_view> records) {
  std::string out = "[generale]\r\n";
  for (auto r : records) out.append(r).append("\r\n");
  // As in line_with, the closing "[fine]" keeps each record's last value from being the file's
  // last field. Its columns are counted from the record's own line, so "aderenza, 0, 500" has its
  // value at column 14.
  return out + "[fine]\r\n";
}

// The partner source for cases whose mistake is in the train. It must give no warning of its own,
// because each case asserts the exact count of warnings it expects.
const std::string kPlainLine = line_with({});
// A train source needs a record: one without any is a slip of its own.
const std::string kPlainTrain = train_with({"numero vetture, 16"});

// One warning that a case must give. It is compared with the diagnostic at the same index in what
// record_warnings returns, so a case lists its warnings in the order they are reported.
struct Expected {
  int32_t code;      // of the warning, which gives its severity
  const char* file;  // "l.txt" or "t-.txt"
  int line;
  int column;
  std::string message;
};

// With with_profile false, the overlapping-curves case below expects no warning at all, while the
// same sources with true give kCurveOverlap.
struct Case {
  const char* mistake;
  std::string line;
  std::string train;
  std::vector<Expected> warnings;
  bool with_profile = true;
};

// The file names passed here are the ones each Expected.file is compared against.
std::vector<Diagnostic> warnings_of(const Case& c) {
  return record_warnings({"l.txt", "t-.txt", c.line, c.train, c.with_profile});
}

TEST(RecordWarnings, AuthorMistakes) {
  // The wrapped values follow from modular arithmetic. Adhesion 500 becomes 500 - 256 = 244, and
  // code 70000 becomes 70000 - 65536 = 4464. A gradient is kept 100 above its value, as the
  // stored-values test reads it: 300 + 100 = 400 wraps to 144, which reads back as 44 per mille.
  const Case cases[] = {
      // Values outside what the simulator reads, with what is stored.
      {"a gradient that wraps",
       line_with({"pendenza, 100, 300"}),
       kPlainTrain,
       {{error::kValueOutsideRange, "l.txt", 4, 16,
         "pendenza 300 per mille lies outside what the simulator reads (-100 to 155): it is stored as "
         "44 per mille"}}},
      {"an adhesion that wraps",
       kPlainLine,
       train_with({"aderenza, 0, 500"}),
       {{error::kValueOutsideRange, "t-.txt", 2, 14, "aderenza 500 lies outside what the simulator reads (0 to 255): it is stored as 244"}}},
      {"a code that a 16-bit field wraps",
       kPlainLine,
       train_with({"abbattimento, 10000, 70000"}),
       {{error::kValueOutsideRange, "t-.txt", 2, 22,
         "codice 70000 lies outside what the simulator reads (up to 32767): the change point stores code 4464"}}},
      {"a slowdown speed that a 16-bit field wraps",
       kPlainLine,
       train_with({"rallentamento, 5000, 70000, 300, 0, 0, 0"}),
       {{error::kValueOutsideRange, "t-.txt", 2, 22,
         "v 70000 km/h lies outside what the simulator reads (0 to 32767): its cells store 4464 km/h"}}},
      {"a montagna type beyond the marked types",
       line_with({"montagna, 1000, 2000, 25"}),
       kPlainTrain,
       {{error::kValueOutsideRange, "l.txt", 4, 23,
         "tipo 25 lies outside what the simulator reads (1 to 9, or 11 to 19): it is stored as type 15, with markers "
         "every 200 m"}}},
      {"a signal time value that wraps",
       kPlainLine,
       train_with({"segnale, 2800, 2, 4, 1, 1, 0, 2, 2, 1, 1, 300"}),
       {{error::kValueOutsideRange, "t-.txt", 2, 43,
         "tempo 300 lies outside what the simulator reads (0 to 255): the signal stores a time value "
         "of 44"}}},
      {"a stripe count the board cannot show",
       line_with({"indicatori_vmax, 5050, 110, 115, 120, 12, 110, 115, 120, 0"}),
       kPlainTrain,
       {{error::kValueOutsideRange, "l.txt", 4, 39, "strisces 12 lies outside what the simulator reads (0 to 9)"}}},
      {"a kilometre flag other than 0 or 1",
       crlf_text({"[generale]", "lunghezza percorso, 10000", "progressiva chilometrica uno, 0, 0, 2", "[fine]"}),
       kPlainTrain,
       {{error::kValueOutsideRange, "l.txt", 3, 37, "aggiunta 2 lies outside what the simulator reads (0 or 1)"}}},
      // A station's time outside the day is a warning of the whole check
      // (tools/checks/plausibility.h, code 350), not one of stored values.
      {"an hour past midnight",
       kPlainLine,
       train_with({"stazione, 4200, 2, 200, 1, 0, 0, 1, 1, 0, 2, 1, 1, 1, 25, 13, 0, Corvale"}),
       {}},

      // Roundings and snaps, with what is stored.
      {"a speed limit between steps of 5 km/h",
       kPlainLine,
       train_with({"velocita, 0, 123"}),
       {{error::kValueRounded, "t-.txt", 2, 14, "a speed limit of 123 km/h is stored as 125 km/h: a cell holds limits in steps of 5 km/h"}}},
      {"a signal between cells",
       kPlainLine,
       train_with({"segnale, 7520, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0"}),
       {{error::kPositionSnapped, "t-.txt", 2, 10,
         "the signal at 7520 m stands at 7500 m, in cell 151: an object takes the 50 m cell of its position"}}},
      {"a gradient between cells",
       line_with({"pendenza, 1220, 5"}),
       kPlainTrain,
       {{error::kPositionSnapped, "l.txt", 4, 11, "the gradient from 1220 m begins at 1200 m, in cell 24: a 50 m cell holds one value"}}},
      {"a code reduction between cells",
       kPlainLine,
       train_with({"abbattimento, 10030, 270"}),
       {{error::kPositionSnapped, "t-.txt", 2, 15,
         "the code reduction at 10030 m is placed at 10050 m, in cell 201: a code point takes the 50 m cell its "
         "position rounds to"}}},
      {"a right-hand board speed between steps of 5 km/h",
       line_with({"indicatori_vmax, 5050, 110, 115, 120, 0, 112, 115, 120, 0"}),
       kPlainTrain,
       {{error::kValueRounded, "l.txt", 4, 42,
         "the right board's speed for rank A of 112 km/h is stored as 110 km/h: the board keeps the right-hand speed "
         "in steps of 5 km/h"}}},
      {"a time value that is read as 101",
       kPlainLine,
       train_with({"segnale, 2800, 2, 4, 1, 1, 0, 2, 2, 1, 1, 50"}),
       {{error::kSignalTimeChanged, "t-.txt", 2, 43, "a time value of 50 is stored as 101: values from 1 to 100 are read as 101"}}},
      {"a time value on a signal that keeps none",
       kPlainLine,
       train_with({"segnale, 2800, 1, 4, 1, 1, 0, 2, 2, 1, 1, 115"}),
       {{error::kSignalTimeChanged, "t-.txt", 2, 43,
         "the time value 115 is not stored: only a signal whose left form (sx) is 2 keeps a time value"}}},
      {"a slowdown ending between cells",
       kPlainLine,
       train_with({"rallentamento, 5000, 80, 310, 0, 0, 0"}),
       {{error::kPositionSnapped, "t-.txt", 2, 26,
         "the slowdown's end at 5310 m is marked at 5300 m, in cell 107: its end takes the 50 m cell of its "
         "position"}}},

      // Order, overlap and placement.
      {"a gradient before the previous one",
       line_with({"pendenza, 1200, 5", "pendenza, 900, 3"}),
       kPlainTrain,
       {{error::kRunOutOfOrder, "l.txt", 5, 11,
         "the gradient at 900 m comes after one at 1200 m (line 4): they are laid in file order, so this one cannot "
         "begin before the cells already laid and does not begin at 900 m"}}},
      {"two speed limits in one cell",
       kPlainLine,
       train_with({"velocita, 1200, 100", "velocita, 1210, 120"}),
       {{error::kPositionSnapped, "t-.txt", 3, 11, "the speed limit from 1210 m begins at 1200 m, in cell 24: a 50 m cell holds one value"},
        {error::kRunOutOfOrder, "t-.txt", 3, 11,
         "the speed limit at 1210 m falls in the same 50 m cell (24) as the one at 1200 m (line 2): the earlier one "
         "keeps the cell and this one begins a cell later"}}},
      {"an adhesion before the previous one",
       kPlainLine,
       train_with({"aderenza, 3000, 80", "aderenza, 2000, 90"}),
       {{error::kRunOutOfOrder, "t-.txt", 3, 11,
         "the adhesion at 2000 m comes after one at 3000 m (line 2): they are laid in file order, so this one cannot "
         "begin before the cells already laid and does not begin at 2000 m"}}},
      {"stations not in rising order",
       kPlainLine,
       train_with({"stazione, 5000, 2, 200, 1, 0, 0, 1, 1, 0, 2, 1, 1, 1, 12, 13, 0, Corvale",
                   "stazione, 4000, 2, 200, 1, 0, 0, 1, 1, 0, 2, 1, 1, 1, 12, 20, 0, Borgo"}),
       {{error::kStationsOutOfOrder, "t-.txt", 3, 11,
         "stations come in rising order of position: the station at 4000 m comes after one at 5000 m (line 2)"}}},
      {"overlapping curves",
       line_with({"curvad3, 4500, 250", "curvas2, 4600, 300"}),
       kPlainTrain,
       {{error::kCurveOverlap, "l.txt", 5, 10,
         "the curve from 4600 m overlaps the one before it: the plan is laid in file order and already reaches "
         "4750 m (the curve at line 4), so it turns only from metre 4751"}}},
      {"a curve within the one before it",
       line_with({"curvad3, 4500, 250", "curvad1, 4550, 100"}),
       kPlainTrain,
       {{error::kCurveOverlap, "l.txt", 5, 10,
         "the curve from 4550 m to 4650 m lies within the plan laid before it: the plan is laid in file order and "
         "already reaches 4750 m (the curve at line 4), so it turns nothing"}}},
      {"overlapping curve keywords without the plan are no records",
       line_with({"curvad3, 4500, 250", "curvas2, 4600, 300"}),
       kPlainTrain,
       {},
       false},
      {"a montagna written end before start",
       line_with({"montagna, 2000, 1000, 2"}),
       kPlainTrain,
       {{error::kMontagnaReversed, "l.txt", 4, 17,
         "the montagna section ends at 1000 m, before its start at 2000 m: a section written end before start marks "
         "no cell"}}},
      {"a slowdown too near the start for its warning board",
       kPlainLine,
       train_with({"rallentamento, 1500, 80, 300, 0, 1, 0"}),
       {{error::kNoWarningBoard, "t-.txt", 2, 16,
         "the slowdown at 1500 m starts too near the start of the line for a warning board: it gets no warning board "
         "and no markers"}}},
      {"a signal and a code reduction at the same metre",
       kPlainLine,
       train_with({"segnale, 7500, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0", "abbattimento, 7500, 270"}),
       {{error::kCodeBesideSignal, "t-.txt", 3, 15,
         "the code reduction at 7500 m falls in cell 150, the signal at the same metre (line 2) in cell 151: a code "
         "point takes the cell of its position (7500 / 50), a signal the cell above it (7500 / 50 + 1)"}}},

      // What the scanner never reads.
      {"a train source without [generale]",
       kPlainLine,
       crlf_text({"numero vetture, 16", "velocita, 0, 123", "[fine]"}),
       {{error::kEmptyTrainSource, "t-.txt", 0, 0,
         "the train source has no \"[generale]\" header: everything before that header is skipped, so none of its "
         "records is read and the compile succeeds with an empty run"}}},
      {"a train source with no record",
       kPlainLine,
       crlf_text({"[generale]", "[vel_limite]", "[fine]"}),
       {{error::kEmptyTrainSource, "t-.txt", 0, 0,
         "the train source has no record after \"[generale]\": the compile succeeds with an empty run"}}},
      {"a train source whose one record is refused has a record", kPlainLine,
       crlf_text({"[generale]", "velocita, x, 100", "[fine]"}), {}},
      {"a keyword as the file's last field",
       kPlainLine,
       crlf_text({"[generale]", "numero vetture, 16", "sabbia"}),
       {{error::kLostKeyword, "t-.txt", 3, 1,
         "\"sabbia\" is the file's last field, and the last field of a text is never read: its record is lost"}}},
      {"a line keyword as the file's last field",
       crlf_text({"[generale]", "lunghezza percorso, 10000", "[pendenze]", "pendenza"}),
       kPlainTrain,
       {{error::kLostKeyword, "l.txt", 4, 1,
         "\"pendenza\" is the file's last field, and the last field of a text is never read: its record is lost"}}},
      {"a last field that is no keyword", kPlainLine, crlf_text({"[generale]", "numero vetture, 16", "fine"}), {}},
      // The last field of such a text is a value, and the record is read.
      {"a record whose values end the file", "[generale]\r\nlunghezza percorso, 10000\r\n[pendenze]\r\npendenza, 100, 3",
       "[generale]\r\nnumero vetture, 16", {}},
  };
  // SCOPED_TRACE tags every failure with the case's mistake, and shown gathers all found
  // diagnostics so a mismatch prints the whole set.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mistake);
    const std::vector<Diagnostic> found = warnings_of(c);
    std::string shown;
    for (const Diagnostic& d : found) shown += format_diagnostic(d);
    // This assertion returns from the whole test. A case with the wrong count therefore stops the
    // cases after it, rather than comparing mismatched indexes.
    ASSERT_EQ(found.size(), c.warnings.size()) << shown;
    for (size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i].code, c.warnings[i].code) << shown;
      // The slips that lose data come as errors; --allow makes them warnings.
      EXPECT_EQ(found[i].severity, loses_data(c.warnings[i].code) ? Severity::kError : Severity::kWarning) << shown;
      EXPECT_EQ(found[i].file, c.warnings[i].file);
      EXPECT_EQ(found[i].line, c.warnings[i].line) << shown;
      EXPECT_EQ(found[i].column, c.warnings[i].column) << shown;
      EXPECT_EQ(found[i].message, c.warnings[i].message);
      // The remedy's text is not compared, but every warning, whatever its code, must have one.
      EXPECT_FALSE(found[i].remedy.empty());
    }
  }
}

// A warning's place: the field it concerns, its length, and where along
// the line the stored object stands.
TEST(RecordWarnings, ASnapNamesTheFieldAndThePlaceAlongTheLine) {
  // The signal at 7520 m stands at 7500 m. 7520 / 50 = 150 rounds down, and a signal takes the
  // cell above its position, so 7500 / 50 + 1 = 151.
  const auto found =
      record_warnings({"l.txt", "t-.txt", kPlainLine, train_with({"segnale, 7520, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0"})});
  ASSERT_EQ(found.size(), 1u);
  // 4 is the width of "7520", the field the warning marks.
  EXPECT_EQ(found[0].length, 4);
  EXPECT_EQ(found[0].metres, 7500);
  EXPECT_EQ(found[0].cell, 151);
  // The remedy names the metre the object already takes, so writing it changes nothing that is
  // stored.
  EXPECT_EQ(found[0].remedy, "write 7500, the metre it takes");
}

// What the warnings say is stored is what the compile of the same sources
// stores.
TEST(RecordWarnings, TheStoredValuesNamedAreThoseTheCompileStores) {
  // Six of the table's mistakes share one pair of sources, so a single compile can be read back
  // for each value a warning claims.
  const std::string line = line_with({"pendenza, 0, 300"});
  const std::string train = train_with({"aderenza, 0, 500", "velocita, 0, 123",
                                        "segnale, 7520, 2, 0, 0, 0, 0, 0, 0, 0, 0, 50", "abbattimento, 10000, 70000"});
  const auto found = record_warnings({"l.txt", "t-.txt", line, train});
  // When no warning is at the given place, this returns a text saying so instead of failing. The
  // EXPECT_NE below then shows that text as what was "said".
  auto message_at = [&](const std::string& file, int line_number, int column) {
    for (const Diagnostic& d : found)
      if (d.file == file && d.line == line_number && d.column == column) return d.message;
    return std::string("no warning at ") + file + ":" + std::to_string(line_number) + ":" + std::to_string(column);
  };

  // The result of compile_scenario is discarded. What this test needs is the grid it fills,
  // checked through grid_sized before any cell is read.
  RouteModel model;
  model.route_name = "R";
  model.train_number = "1";
  MemorySources store(line, train);
  CompileContext ctx{model, store, nullptr};
  (void)compile_scenario(ctx, 1);
  ASSERT_TRUE(model.grid_sized());
  // Cell 0 holds the gradient, adhesion and speed limit written at 0 m. Cell 151 holds the snapped
  // signal. Cell 200 holds the code at 10000 m, since 10000 / 50 = 200.
  const TrackCell& first = model.cell(0);
  const TrackCell& signal = model.cell(151);
  const TrackCell& code = model.cell(200);
  // These kind checks keep the value comparisons below from reading fields of a cell that holds
  // some other object.
  ASSERT_EQ(signal.kind, cell_kind::kSignal);
  ASSERT_EQ(code.kind, cell_kind::kCodeChange);
  // Each pair is a warning's text and a phrase rebuilt from the stored cell. The gradient is
  // stored 100 above its value, hence the subtraction. The speed is stored in 5 km/h steps, so 123
  // km/h is stored as 25 and reads back as 25 * 5 = 125.
  const std::pair<std::string, std::string> said_and_stored[] = {
      {message_at("l.txt", 4, 14), "stored as " + std::to_string(int{first.gradient} - 100) + " per mille"},
      {message_at("t-.txt", 2, 14), "stored as " + std::to_string(first.adhesion)},
      {message_at("t-.txt", 3, 14), "stored as " + std::to_string(first.speed * 5) + " km/h"},
      {message_at("t-.txt", 4, 10), "stands at 7500 m, in cell 151"},
      {message_at("t-.txt", 4, 43), "stored as " + std::to_string(signal.timer)},
      {message_at("t-.txt", 5, 22), "stores code " + std::to_string(code.value1)},
  };
  // Each warning must name the value the compile actually stored at its place.
  for (const auto& [said, stored] : said_and_stored) EXPECT_NE(said.find(stored), std::string::npos) << said;
  // The count catches any warning beyond the six placed ones, such as an extra snap reported for
  // the signal.
  EXPECT_EQ(found.size(), std::size(said_and_stored));
}

// The built-in sources must pass with and without the profile, since with_profile changes which
// records are checked.
TEST(RecordWarnings, TheBuiltInSourcesGiveNone) {
  const std::string line = dati_linea(kRouteName).bytes, train = dati_treno(kRouteName, kTrainNumber).bytes;
  // ADD_FAILURE, rather than asserting an empty list, reports each diagnostic in full, so one run
  // shows all of them.
  for (const bool with_profile : {true, false})
    for (const Diagnostic& d : record_warnings({"l.txt", "t-.txt", line, train, with_profile}))
      ADD_FAILURE() << format_diagnostic(d);
}

}  // namespace
}  // namespace scenario::tool
