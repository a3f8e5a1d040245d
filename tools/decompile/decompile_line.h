// The line source recovered from a compiled scenario: the general values
// from records 81 to 86, the gradients as runs, the curves from the plan,
// the montagna sections with their markers, the speed indicator boards and
// the sign boards with their texts in record order.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "compiler/route_model.h"
#include "tools/decompile/decompile_plan.h"
#include "tools/decompile/decompile_sources.h"

namespace scenario::tool::decompile {

// What the decompile reads: the scenario table and the track grid as the
// final checks found them (the markers and check codes taken out again),
// and the plan when there is one.
struct Compiled {
  ScenarioTable table{};
  TrackGrid grid;
  std::optional<LineProfile> plan;
  int32_t route_length = 0;  // the route length the files are read for
};

struct RecoveredLine {
  SourceText text;
  int sign_boards = 0;             // records 80 downward that hold sign-board texts
  int stations = 0;                // records 1 upward that hold stations
  RecoveredPlan plan;              // empty without a plan
  std::vector<std::string> notes;  // what the line source cannot say exactly
};

// A text as a source field can carry it: no comma or line end, no space at
// either end. False when the text had to be changed.
[[nodiscard]] bool writable_text(std::string& text);

[[nodiscard]] RecoveredLine recover_line(const Compiled& c);

}  // namespace scenario::tool::decompile
