// scenario diff tells a change of the line's curves as the curves that
// differ, recovered from both plans, instead of the metres of plan that
// differ; a plan changed where no curve explains it keeps the metres.
#include <gtest/gtest.h>

#include "output/decoders.h"
#include "scenario/builtin_texts.h"
#include "scenario/dati.h"
#include "tests/tools/decompile/decompile_round_trip.h"
#include "tools/decompile/decompile_curve_diff.h"

namespace scenario::testing {
namespace {

// Replaces only the first match. A pattern that is not found fails the test and leaves the text
// unchanged, so a stale pattern shows up as a failure.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The built-in route's texts are the base for every case. Only the line text is edited; the same
// train goes into every compile.
const std::string kLine = dati_linea(kBuiltinRouteName).bytes;
const std::string kTrain = dati_treno(kBuiltinRouteName, kBuiltinTrainNumber).bytes;

// Compiles the line with the fixed train and decodes the scenario, track and profile outputs into
// one set. It assumes each decode, and the profile itself, holds a value.
tool::ScenarioSet set_of(const std::string& line) {
  const CompiledFiles f = compile_files(line, kTrain, true, kBuiltinRouteName, kBuiltinTrainNumber);
  tool::ScenarioSet s;
  s.table = *decode_scenario_file(f.scenario).value;
  s.grid = *decode_track_file(f.track).value;
  s.plan = *decode_profile_file(*f.profile).value;
  return s;
}

// Turns each difference into its sentence, so a case compares the whole list, in order.
std::vector<std::string> described(const tool::ScenarioSet& a, const tool::ScenarioSet& b) {
  std::vector<std::string> out;
  for (const tool::Difference& d : tool::decompile::compare_sets_with_curves(a, b)) out.push_back(tool::describe(d));
  return out;
}

TEST(CurveDiff, ACurveChangedIsToldAsTheCurveNotAsMetresOfPlan) {
  const tool::ScenarioSet base = set_of(kLine);
  // A set against itself must give nothing, so every sentence below comes from the edit alone.
  EXPECT_TRUE(described(base, base).empty());
  struct Case {
    const char* name;
    std::string line;
    std::vector<std::string> says;
  };
  // Each edit touches one curve row. Removal and addition include the CRLF so a whole row goes or
  // comes. The added row sits before the 8600 row, keeping positions ascending.
  const Case cases[] = {
      {"a class digit", replaced(kLine, "curvad6,  1000,  300", "curvad5,  1000,  300"),
       {"curve at 1000 m: class 6 -> class 5, right"}},
      {"a side", replaced(kLine, "curvad6,  1000,  300", "curvas6,  1000,  300"),
       {"curve at 1000 m: class 6, right -> class 6, left"}},
      {"a length", replaced(kLine, "curvad3,  4500,  250", "curvad3,  4500,  300"),
       {"curve at 4500 m: length 250 -> 300 m"}},
      {"a curve removed", replaced(kLine, "curvas2,  6200,  800\r\n", ""),
       {"curve removed at 6200 m: class 2, left, 800 m"}},
      {"a curve added", replaced(kLine, "curvad2,  8600,  900\r\n", "curvad4,  7500,  200\r\ncurvad2,  8600,  900\r\n"),
       {"curve added at 7500 m: class 4, right, 200 m"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(described(base, set_of(c.line)), c.says);
  }
}

// A point of the plan moved by hand: no curve gives it, so the metres stay,
// even beside a curve that differs.
TEST(CurveDiff, APlanNoCurveGivesKeepsTheMetres) {
  const tool::ScenarioSet base = set_of(kLine);
  tool::ScenarioSet moved = base;
  // Moves the plan value at (500, 0) by 3.0 with no curve edit behind it.
  moved.plan->set_double(500, 0, moved.plan->value(500, 0) + 3.0);
  const std::vector<std::string> got = described(base, moved);
  ASSERT_EQ(got.size(), 1u) << ::testing::PrintToString(got);
  // rfind at position 0 checks only the prefix; the end metre is left free.
  EXPECT_EQ(got[0].rfind("plan metres 500-", 0), 0u) << got[0];

  // Same class edit as the first case, plus the hand move. The single expected entry is still the
  // metres form, with no curve sentence beside it.
  tool::ScenarioSet moved_and_curved = set_of(replaced(kLine, "curvad6,  1000,  300", "curvad5,  1000,  300"));
  moved_and_curved.plan->set_double(500, 0, moved_and_curved.plan->value(500, 0) + 3.0);
  const std::vector<std::string> both = described(base, moved_and_curved);
  ASSERT_EQ(both.size(), 1u) << ::testing::PrintToString(both);
  EXPECT_EQ(both[0].rfind("plan metres 500-", 0), 0u) << both[0];
}

}  // namespace
}  // namespace scenario::testing
