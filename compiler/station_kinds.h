// What the kind of a station decides: whether the train stops there or
// passes, and whether its stop point has approach markers before it, with
// the cells and values of those markers. The train reader lays a station by
// these rules, and the authoring tool reads stations and markers back by
// them.
#pragma once

#include <cstdint>
#include <vector>

namespace scenario {

// From this kind on the train passes the place without stopping.
inline constexpr int kFirstPassingKind = 25;

// True when the train passes a station of this kind without stopping.
constexpr bool station_passes(int kind) { return kind >= kFirstPassingKind; }

// True when a station of this kind lays approach markers before its stop
// cell: every kind the train stops at except 5 and 6.
constexpr bool station_has_approach(int kind) { return !station_passes(kind) && kind != 5 && kind != 6; }

// One approach marker of a station: its cell and the value the cell's
// approach field takes.
struct ApproachMark {
  int64_t cell = 0;
  uint8_t marker = 0;
};

// The approach markers of a station of this kind whose stop point is in
// cell stop: 80 + j on the cell j before it, j from 1 to 4, leaving out the
// cells below 2 and above grid_end. None for a kind without approach.
inline std::vector<ApproachMark> station_approach(int kind, int64_t stop, int64_t grid_end) {
  constexpr int kApproachCells = 4;
  constexpr int kFirstMarker = 80;
  std::vector<ApproachMark> out;
  if (!station_has_approach(kind)) return out;
  for (int j = 1; j <= kApproachCells; ++j) {
    const int64_t cell = stop - j;
    if (cell > 1 && cell <= grid_end) out.push_back({cell, static_cast<uint8_t>(kFirstMarker + j)});
  }
  return out;
}

}  // namespace scenario
