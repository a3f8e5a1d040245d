// What differs between two compiled scenarios with the plans told as their
// curves: where both plans are laid by curves alone, the metres of the plan
// that differ give way to the curves that differ ("curve at 29301 m: class
// 3 -> class 4, right", "curve added at ...", "curve removed at ..."). The
// comparison of the files (tools/files) cannot recover curves; `scenario
// diff` asks for the differences here.
#pragma once

#include <vector>

#include "tools/files/scenario_diff_compare.h"

namespace scenario::tool::decompile {

// compare_sets(a, b), with the plan's line of metres replaced by the curves
// that differ when those explain every metre of both plans. The line stays
// when a plan holds metres no curve gives, or when the curves are the same.
[[nodiscard]] std::vector<Difference> compare_sets_with_curves(const ScenarioSet& a, const ScenarioSet& b);

}  // namespace scenario::tool::decompile
