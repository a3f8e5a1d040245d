// Which cell a record's position stands for, by the rule its handler places
// with: a point object (signal, slowdown start, speed boards, sign board)
// in the object cell of its position, a run and a code reduction from the
// cell its position rounds to, a station at the stop cell of its zone. The
// authoring tool's views tell a record's cell from here and from what the
// compile placed, never from a rule of their own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "compiler/route_model.h"
#include "compiler/source_formats.h"

namespace scenario {

enum class CellRule : uint8_t {
  kNone,         // the field names no cell (a curve lies in the plan, an end is no object's)
  kObject,       // object_cell of the position
  kStretch,      // stretch_cell of the position
  kStationStop,  // stop_cell of the zone's end, which the station's other fields give
};

// The rule of a record's position field, and the kinds of object the
// record's handler places in that cell (kNothing where it places none).
struct PositionRule {
  CellRule rule = CellRule::kNone;
  std::array<uint8_t, 2> kinds{};
  [[nodiscard]] bool holds(uint8_t kind) const {
    return kind != cell_kind::kNothing && (kind == kinds[0] || kind == kinds[1]);
  }
};

// The rule of the named field of a record of this format; kNone for a field
// that is no position of the line records and train records.
[[nodiscard]] PositionRule position_rule(const formats::RecordFormat& format, std::string_view field);

// The cell a position stands for under a rule; empty for kNone and for
// kStationStop (a station's stop cell comes from its zone: stop_cell).
[[nodiscard]] std::optional<int64_t> cell_by_rule(CellRule rule, int64_t position);

}  // namespace scenario
