// The kilometre posts of a scenario table: references in any of records 81
// to 83, taken in order of position, each counting down from its own value.
#include "scenario/kilometre_posts.h"

#include <gtest/gtest.h>

namespace scenario {
namespace {

TEST(KilometrePosts, EachReferenceCountsDownFromItsPositionOn) {
  ScenarioTable t{};
  t[record::kKilometreOne] = ScenarioRecord{0, 50000, 300000, 0, 0, ""};
  t[record::kKilometreThree] = ScenarioRecord{0, 20000, 100000, 0, 0, ""};
  t[record::kKilometreTwo] = ScenarioRecord{0, 90000, 5000, 0, 0, ""};  // beyond the extent
  ASSERT_TRUE(has_kilometre_reference(t));
  const auto stretches = kilometre_stretches(t, 80000);
  ASSERT_EQ(stretches.size(), 4u);
  EXPECT_EQ(stretches[2].from, 50000);
  EXPECT_EQ(stretches[2].to, 80000);
  EXPECT_EQ(stretches[3].from, 80000);
  EXPECT_EQ(stretches[3].to, 80000);
  const struct {
    int64_t x, reading;
    int direction;
  } cases[] = {
      {-50, -50, 1},          {0, 0, 1},
      {19950, 19950, 1},      {20000, 80000, -1},
      {49950, 50050, -1},     {50000, 250000, -1},
      {79950, 220050, -1},
      // The reference beyond the extent is taken at its end, where it
      // begins a stretch of no length.
      {80000, 5000 - 80000, -1}, {120000, 5000 - 120000, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(kilometre_reading(stretches, c.x), c.reading);
    EXPECT_EQ(kilometre_stretch_at(stretches, c.x).direction, c.direction);
  }
}

}  // namespace
}  // namespace scenario
