// What differs between two compiled scenarios, in the scenario's own terms:
// scenario records field by field with their names, track cells as stretches
// of metres and cells (for the values that hold over a stretch) or as the
// object of one cell, and the plan as the first and last metre that differ
// with the largest distance between the two plans. `scenario diff` lists
// these; the decompile lists them between a file and what its recovered
// sources compile to.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compiler/route_model.h"

namespace scenario::tool {

// The files of one compiled scenario, each present or not.
struct ScenarioSet {
  std::optional<ScenarioTable> table;
  std::optional<TrackGrid> grid;
  std::optional<LineProfile> plan;
};

enum class DiffFile { kScenario, kTrack, kProfile };

// "scenario file", "track file", "line profile file".
[[nodiscard]] std::string_view diff_file_name(DiffFile f);

// One difference. old_value and new_value are shown as they stand; an
// empty one is absent (a record or object added or removed).
struct Difference {
  DiffFile file = DiffFile::kScenario;
  std::string subject;  // "station 5 Ponte Rosso", "gradient", "signal", "plan"
  std::string where;    // "5000-6000 m (cells 100-119)", "at 2800 m (cell 57)"; empty for records
  std::string field;    // "time of day"; empty for a stretch value or a whole subject
  std::string old_value;
  std::string new_value;
  std::string unit;                   // "per mille", "km/h"; empty when the value has none
  std::optional<int64_t> metre;       // where along the line it begins
  std::optional<int64_t> first_cell;  // the cells (or, for the plan, metres) it covers
  std::optional<int64_t> last_cell;
  // The line for a person when the difference words itself (a curve added
  // or removed, told by the decompile); describe gives it as it stands.
  std::string said;
};

// Every difference between a and b, file by file (scenario, track, plan),
// each file in its own order.
[[nodiscard]] std::vector<Difference> compare_sets(const ScenarioSet& a, const ScenarioSet& b);

// One line for a person: "gradient 5000-6000 m (cells 100-119): 5 -> 6 per
// mille", "signal at 2800 m (cell 57) removed".
[[nodiscard]] std::string describe(const Difference& d);

// The same, as what a file holds against what sources give: "gradient
// 5000-6000 m (cells 100-119): the file holds 5, the sources give 6 per mille".
[[nodiscard]] std::string describe_unexplained(const Difference& d);

}  // namespace scenario::tool
