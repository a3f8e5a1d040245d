// What the kind of a station decides: whether the train stops there or
// passes, and whether its stop point has approach markers before it, with
// the cells and values of those markers. The train reader lays a station by
// these rules, and the authoring tool reads stations and markers back by
// them.
#pragma once

#include <cstdint>
#include <iterator>
#include <vector>

namespace scenario {

// From this kind on the train passes the place without stopping.
inline constexpr int kFirstPassingKind = 25;

// True when the train passes a station of this kind without stopping.
constexpr bool station_passes(int kind) { return kind >= kFirstPassingKind; }

// True when a station of this kind lays approach markers before its stop
// cell: every kind the train stops at except 5 and 6.
constexpr bool station_has_approach(int kind) { return !station_passes(kind) && kind != 5 && kind != 6; }

// The zone of a station along the line, from its position and its length
// by its kind: it reaches back from the position and on past it, each reach
// a number of half lengths plus a number of metres. Where the shape says so,
// a flag3 other than 0 ends the zone 50 m further on.
struct ZoneReach {
  int32_t half_lengths = 0;
  int32_t metres = 0;
};
struct ZoneShape {
  int first_kind;
  int last_kind;
  ZoneReach back;
  ZoneReach ahead;
  bool flag3_lengthens;
};
inline constexpr int32_t kFlag3Lengthening = 50;

// In the order they are tried: the last holds every kind, passing places
// included.
inline constexpr ZoneShape kZoneShapes[] = {
    {5, 6, {2, 0}, {0, 150}, false},
    {7, 8, {2, 0}, {2, 0}, false},
    {0, 255, {1, 0}, {1, 0}, true},
};

// The shape of the zone of a station of this kind.
constexpr const ZoneShape& zone_shape(int kind) {
  for (const ZoneShape& z : kZoneShapes)
    if (kind >= z.first_kind && kind <= z.last_kind) return z;
  return kZoneShapes[std::size(kZoneShapes) - 1];
}

// The metres a reach stands for with the station's length (half a length
// rounded toward zero).
constexpr int64_t zone_reach(const ZoneReach& r, int32_t length) {
  return int64_t{length} * r.half_lengths / 2 + r.metres;
}

// The zone's start and end in metres, before they are kept in 32 bits.
struct ZoneEnds {
  int64_t start = 0;
  int64_t end = 0;
};
constexpr ZoneEnds station_zone(int kind, int32_t position, int32_t length, bool flag3) {
  const ZoneShape& z = zone_shape(kind);
  return {int64_t{position} - zone_reach(z.back, length),
          int64_t{position} + zone_reach(z.ahead, length) + (z.flag3_lengthens && flag3 ? kFlag3Lengthening : 0)};
}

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
