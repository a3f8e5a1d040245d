#include "tools/decompile/decompile_runs.h"

namespace scenario::tool::decompile {

std::vector<RunRecord> recover_runs(const TrackGrid& grid, uint8_t TrackCell::*field) {
  std::vector<RunRecord> out;
  if (grid.size() < 4) return out;
  const auto n = static_cast<int64_t>(grid.size()) - 1;
  const auto at = [&](int64_t i) { return int64_t{grid[static_cast<size_t>(i)].*field}; };
  out.push_back({0, at(0)});
  for (int64_t i = 1; i <= n - 3; ++i)
    if (at(i) != at(i - 1)) out.push_back({i, at(i)});
  // The tail carries the last value on to cell N - 3 only. Records at cell
  // N - 2 move the cursor on by one cell each, so the cells from N - 2 up to
  // the last one that holds a value get it from one record each.
  int64_t last = n - 3;
  for (int64_t i = n - 2; i <= n; ++i)
    if (at(i) != 0) last = i;
  for (int64_t i = n - 2; i <= last; ++i) out.push_back({n - 2, at(i)});
  return out;
}

}  // namespace scenario::tool::decompile
