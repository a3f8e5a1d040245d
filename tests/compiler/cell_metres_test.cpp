// The rules between metres and cells, each beside its reading back: an
// object's cell, a stretch's cell and a station's stop cell give back the
// multiple of 50 they came from; and the approach markers a station's kind
// lays before its stop cell.
#include <gtest/gtest.h>

#include <vector>

#include "compiler/arith.h"
#include "compiler/station_kinds.h"

namespace scenario {
namespace {

TEST(CellMetres, EachCellRuleReadsBackTheMultipleOf50ItCameFrom) {
  struct Case {
    int32_t metres;
    int64_t object, stretch, stop;
  };
  const Case cases[] = {
      {0, 1, 0, -1},
      {50, 2, 1, 0},
      {23450, 470, 469, 468},
      {-100, -1, -2, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.metres);
    EXPECT_EQ(object_cell(c.metres), c.object);
    EXPECT_EQ(object_metres(c.object), c.metres);
    EXPECT_EQ(stretch_cell(c.metres), c.stretch);
    EXPECT_EQ(stretch_metres(c.stretch), c.metres);
    EXPECT_EQ(stop_cell(c.metres), c.stop);
    EXPECT_EQ(stop_metres(c.stop), c.metres);
  }
  // Between two marks the cell rounds halves to even.
  EXPECT_EQ(stop_cell(125), 1);
  EXPECT_EQ(stop_cell(175), 3);
}

TEST(StationKinds, StopsPassesAndApproachMarkers) {
  struct Case {
    int kind;
    int64_t stop, grid_end;
    bool passes;
    std::vector<int64_t> cells;  // with markers 81, 82, ... nearest first
  };
  const Case cases[] = {
      {1, 100, 4000, false, {99, 98, 97, 96}},
      {24, 100, 4000, false, {99, 98, 97, 96}},
      {5, 100, 4000, false, {}},
      {6, 100, 4000, false, {}},
      {7, 100, 4000, false, {99, 98, 97, 96}},
      {25, 100, 4000, true, {}},
      {40, 100, 4000, true, {}},
      // Cells 0 and 1 and cells beyond the grid take none.
      {1, 4, 4000, false, {3, 2}},
      {1, 100, 97, false, {97, 96}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind << ", stop " << c.stop);
    EXPECT_EQ(station_passes(c.kind), c.passes);
    std::vector<int64_t> cells;
    int expected_marker = 81;
    for (const ApproachMark& a : station_approach(c.kind, c.stop, c.grid_end)) {
      cells.push_back(a.cell);
      EXPECT_EQ(a.marker, expected_marker + static_cast<int>(c.stop - 1 - a.cell));
    }
    EXPECT_EQ(cells, c.cells);
  }
}

}  // namespace
}  // namespace scenario
