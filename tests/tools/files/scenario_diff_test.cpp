// scenario diff: nothing between a compile and itself, and between two
// compiles that differ by one record exactly that record's cells.
#include <gtest/gtest.h>

#include <fstream>

#include "compiler/file_names.h"
#include "output/decoders.h"
#include "scenario/builtin_texts.h"
#include "scenario/dati.h"
#include "tests/tools/decompile/decompile_round_trip.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tool_run.h"
#include "tools/files/scenario_diff_compare.h"

namespace scenario::testing {
namespace {

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

CompiledFiles builtin(const std::string& line, const std::string& train) {
  return compile_files(line, train, true, kBuiltinRouteName, kBuiltinTrainNumber);
}

tool::ScenarioSet set_of(const CompiledFiles& f) {
  tool::ScenarioSet s;
  s.table = *decode_scenario_file(f.scenario).value;
  s.grid = *decode_track_file(f.track).value;
  if (f.profile) s.plan = *decode_profile_file(*f.profile).value;
  return s;
}

std::vector<std::string> described(const tool::ScenarioSet& a, const tool::ScenarioSet& b) {
  std::vector<std::string> out;
  for (const tool::Difference& d : tool::compare_sets(a, b)) out.push_back(tool::describe(d));
  return out;
}

const std::string kLine = dati_linea(kBuiltinRouteName).bytes;
const std::string kTrain = dati_treno(kBuiltinRouteName, kBuiltinTrainNumber).bytes;

TEST(ScenarioDiff, OneChangedRecordNamesExactlyItsCells) {
  const tool::ScenarioSet base = set_of(builtin(kLine, kTrain));
  EXPECT_TRUE(described(base, base).empty());

  // Each change, the number of differences it makes and how the first reads.
  struct Case {
    const char* name;
    std::string line, train;
    size_t count;
    std::string first;
  };
  const Case cases[] = {
      {"a station's time", kLine, replaced(kTrain, "12,33, 0, Ponte Leccio", "12,35, 0, Ponte Leccio"), 1,
       "station 6 Ponte Leccio: time of day 12:33:00 -> 12:35:00"},
      {"a gradient", replaced(kLine, "pendenza,  5600,   2", "pendenza,  5600,   6"), kTrain, 1,
       "gradient 5600-7400 m (cells 112-147): 2 -> 6 per mille"},
      // The signal and its four approach markers.
      {"a signal removed", kLine, replaced(kTrain, "segnale,    2800,   2, 4, 1,  1, 0,    2,  2,1,1, 115\r\n", ""), 5,
       "signal at 2800 m (cell 57) removed: signal (s1*10+d1 42, s2*10+d2 11, s3*10+d3 11, rapp*10+sx*3+dx 8, time "
       "value 115)"},
      {"a curve's class", replaced(kLine, "curvad6,  1000,  300", "curvad5,  1000,  300"), kTrain, 1,
       "plan metres 1001-226998"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> got = described(base, set_of(builtin(c.line, c.train)));
    ASSERT_EQ(got.size(), c.count) << ::testing::PrintToString(got);
    EXPECT_EQ(got[0].substr(0, c.first.size()), c.first);
    for (size_t i = 1; i < got.size(); ++i) EXPECT_EQ(got[i].rfind("approach marker", 0), 0u) << got[i];
  }
}

TEST(ScenarioDiff, CommandExitsAsDiffDoes) {
  const fs::path dir = fresh_scratch_dir("scenario-diff");
  const FileNames n = file_names(kBuiltinRouteName, kBuiltinTrainNumber);
  const auto write_set = [&](const fs::path& d, const CompiledFiles& f) {
    fs::create_directories(d);
    std::ofstream(d / n.scenario_file, std::ios::binary) << f.scenario;
    std::ofstream(d / n.track_file, std::ios::binary) << f.track;
    std::ofstream(d / n.line_profile, std::ios::binary) << *f.profile;
  };
  write_set(dir / "a", builtin(kLine, kTrain));
  write_set(dir / "b", builtin(kLine, replaced(kTrain, "12,33, 0, Ponte Leccio", "12,35, 0, Ponte Leccio")));

  ToolRun r = run_tool({"diff", (dir / "a").string(), (dir / "a").string()}, dir);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("the two scenarios are identical"), std::string::npos) << r.err;
  r = run_tool({"diff", (dir / "a").string(), (dir / "b").string()}, dir);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out, "scenario file:\n  station 6 Ponte Leccio: time of day 12:33:00 -> 12:35:00\n");
  EXPECT_NE(r.err.find("1 difference\n"), std::string::npos) << r.err;
  r = run_tool({"diff", (dir / "a" / n.scenario_file).string(), (dir / "b" / n.scenario_file).string(), "--json"}, dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("\"identical\":false"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"field\":\"time of day\""), std::string::npos) << r.out;
  r = run_tool({"diff", (dir / "a" / n.scenario_file).string(), (dir / "b" / n.track_file).string()}, dir);
  EXPECT_EQ(r.status, 64) << r.err;
  // A curve's class: told as the curve, the plan's metres left out.
  write_set(dir / "c", builtin(replaced(kLine, "curvad6,  1000,  300", "curvad5,  1000,  300"), kTrain));
  r = run_tool({"diff", (dir / "a").string(), (dir / "c").string()}, dir);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out, "line profile file:\n  curve at 1000 m: class 6 -> class 5, right\n");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace scenario::testing
