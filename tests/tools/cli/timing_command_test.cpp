// scenario timing as an author runs it on the built-in sources: the table,
// the JSON object, the options and their bounds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/builtin_timetable.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tool_run.h"

namespace scenario::tool {
namespace {

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;
using scenario::testing::run_tool;
using scenario::testing::ToolRun;

class BuiltInTiming : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = scenario::testing::fresh_scratch_dir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    ASSERT_EQ(run_tool({"init", "."}, dir).status, 0);
  }
  void TearDown() override { fs::remove_all(dir); }
  ToolRun timing(std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"timing", "Corvale_Mirbosco_linea.txt", "Corvale_Mirbosco_731-.txt"};
    args.insert(args.end(), more.begin(), more.end());
    return run_tool(args, dir);
  }
  fs::path dir;
};

TEST_F(BuiltInTiming, JsonHasTheParametersTheSectionsAndTheProfile) {
  const ToolRun r = timing({"--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const json j = json::parse(r.out);
  std::vector<std::string> keys;
  for (const auto& [k, v] : j.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"parameters", "sections", "profile"}));
  EXPECT_EQ(j["parameters"], json::parse(R"({"accel_m_s2":0.5,"decel_m_s2":0.5,"dwell_s":30.0,"max_speed_kmh":200,
                                             "coach_length_m":26.4})"));
  std::vector<std::string> too_fast;
  for (const json& s : j["sections"]) {
    EXPECT_EQ(s.size(), 7u) << s.dump();
    EXPECT_LT(s["from_m"].get<int64_t>(), s["to_m"].get<int64_t>());
    EXPECT_NEAR(s["margin_s"].get<double>(), s["scheduled_s"].get<double>() - s["minimum_s"].get<double>(), 0.11);
    if (s["margin_s"].get<double>() < 0) too_fast.push_back(s["to"]);
  }
  EXPECT_EQ(too_fast, scenario::testing::builtin_sections_too_fast());
  // The profile every 50 m of the grid, from its start: the first limit is
  // 30 km/h, and nowhere above the train's 200 km/h.
  const json& profile = j["profile"];
  ASSERT_GT(profile.size(), 4000u);
  EXPECT_EQ(profile[0], json::array({0, 30.0}));
  for (size_t i = 1; i < profile.size(); ++i) {
    EXPECT_LE(profile[i][0].get<int64_t>() - profile[i - 1][0].get<int64_t>(), 50);
    EXPECT_LE(profile[i][1].get<double>(), 200.0);
  }
  // The warnings of check are printed as check prints them.
  EXPECT_NE(r.err.find("Corvale_Mirbosco_731-.txt:65:63: warning: \"Ponte Leccio\" is 6100 m after \"Casalvecchio\""),
            std::string::npos)
      << r.err;
}

TEST_F(BuiltInTiming, TheTableNamesEachSectionAndTheOnesThatCannotBeKept) {
  const ToolRun r = timing();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("from ", 0), 0u) << r.out;
  for (const std::string& to : scenario::testing::builtin_sections_too_fast()) {
    const size_t row = r.out.find("  " + to + " ");
    ASSERT_NE(row, std::string::npos) << to;
    EXPECT_NE(r.out.substr(row, r.out.find('\n', row) - row).find("cannot be kept"), std::string::npos) << to;
  }
  EXPECT_NE(r.out.find("accelerating at 0.50 m/s2, braking at 0.50 m/s2, 30 s of dwell, at most 200 km/h"),
            std::string::npos)
      << r.out;
}

// The train's timetable sheet says how fast it may run: the speed category
// of its document settings is the maximum speed unless one is given, and a
// top speed written out wins over the category.
TEST_F(BuiltInTiming, TheSheetsSpeedCategoryIsTheMaximumUnlessOneIsGiven) {
  struct Case {
    std::string settings;
    std::vector<std::string> options;
    int max_speed;
  };
  const Case cases[] = {
      {"categoria, V120 C\r\n", {}, 120},
      {"categoria, V120 C\r\n", {"--max-speed", "150"}, 150},
      {"categoria, V120 C\r\nvelocita massima, 90\r\n", {}, 90},
      {"classificazione, REGIONALE\r\n", {}, 200},
      {"categoria, diretto\r\n", {}, 200},
  };
  for (const Case& c : cases) {
    scenario::testing::write_bytes(dir / "Corvale_Mirbosco_731_documenti.txt", c.settings);
    std::vector<std::string> options = c.options;
    options.push_back("--json");
    const ToolRun r = timing(options);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(json::parse(r.out)["parameters"]["max_speed_kmh"], c.max_speed) << c.settings;
  }
}

// The options change the run: a slower train needs longer, a train that
// stands no time at a stop has that time to run, and bounds are usage errors.
TEST_F(BuiltInTiming, OptionsChangeTheRunAndTheirBoundsAreUsageErrors) {
  auto sections = [&](std::vector<std::string> more) {
    more.push_back("--json");
    const ToolRun r = timing(more);
    EXPECT_EQ(r.status, 0) << r.err;
    return json::parse(r.out)["sections"];
  };
  const json plain = sections({});
  const json slow = sections({"--max-speed", "100"});
  const json brisk = sections({"--accel", "1", "--decel", "1"});
  const json no_dwell = sections({"--dwell", "0"});
  // A longer train keeps a lower limit longer.
  const json long_coaches = sections({"--coach-length", "60"});
  ASSERT_EQ(slow.size(), plain.size());
  double sum_plain = 0, sum_slow = 0, sum_long = 0;
  for (size_t i = 0; i < plain.size(); ++i) {
    EXPECT_GE(slow[i]["minimum_s"].get<double>(), plain[i]["minimum_s"].get<double>()) << i;
    EXPECT_LT(brisk[i]["minimum_s"].get<double>(), plain[i]["minimum_s"].get<double>()) << i;
    EXPECT_GE(long_coaches[i]["minimum_s"].get<double>(), plain[i]["minimum_s"].get<double>()) << i;
    EXPECT_GE(no_dwell[i]["scheduled_s"].get<double>(), plain[i]["scheduled_s"].get<double>()) << i;
    sum_plain += plain[i]["minimum_s"].get<double>();
    sum_slow += slow[i]["minimum_s"].get<double>();
    sum_long += long_coaches[i]["minimum_s"].get<double>();
  }
  EXPECT_GT(sum_slow, sum_plain);
  EXPECT_GT(sum_long, sum_plain);
  // The origin's time is its departure; the stop after it gives its dwell.
  EXPECT_EQ(no_dwell[0]["scheduled_s"], plain[0]["scheduled_s"]);
  EXPECT_EQ(no_dwell[1]["scheduled_s"].get<double>() - plain[1]["scheduled_s"].get<double>(), 30.0);
  for (const std::vector<std::string>& bad : {std::vector<std::string>{"--accel", "0"}, {"--decel", "-1"},
                                              {"--dwell", "-5"}, {"--max-speed", "0"}, {"--coach-length", "x"}}) {
    const ToolRun r = timing(bad);
    EXPECT_EQ(r.status, 64) << bad[0] << " " << bad[1] << ": " << r.err;
  }
}

// A line whose last limit is low: the profile stands at that limit to the
// end of the grid, its last point included, although the grid's last cells
// lie beyond the end the train source's limits are carried to.
TEST(Timing, TheProfileNeverStandsAboveTheLimitAtTheEndOfTheLine) {
  const fs::path dir = scenario::testing::fresh_scratch_dir("timing_low_limit_at_the_end");
  scenario::testing::write_bytes(dir / "R_linea.txt",
                                 "[generale]\r\nlunghezza percorso,    10000\r\n[pendenze]\r\npendenza,    0,    0\r\n"
                                 "[fine]\r\n");
  scenario::testing::write_bytes(dir / "R_1-.txt",
                                 "[generale]\r\nnumero vetture,    2\r\n[vel_limite]\r\nvelocita,    0,    100\r\n"
                                 "velocita,    8000,    40\r\n[fine]\r\n");
  const ToolRun r = run_tool({"timing", "R_linea.txt", "R_1-.txt", "--json"}, dir);
  ASSERT_EQ(r.status, 0) << r.err;
  const json profile = json::parse(r.out)["profile"];
  ASSERT_FALSE(profile.empty());
  // The grid reaches the route length plus 7000 m: its last metre is 17049.
  EXPECT_EQ(profile.back(), json::array({17049, 40.0}));
  for (const json& point : profile) {
    const double limit = point[0].get<int64_t>() < 8000 ? 100.0 : 40.0;
    EXPECT_LE(point[1].get<double>(), limit) << point.dump();
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace scenario::tool
