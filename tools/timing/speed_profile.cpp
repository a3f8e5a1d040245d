#include "tools/timing/speed_profile.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

#include "compiler/arith.h"
#include "compiler/cell_values.h"
#include "compiler/train_reader.h"
#include "output/field_meanings.h"

namespace scenario::tool {

namespace {

// Lowers the line over each slowdown, from its start to its end, to its
// speed. A start without its end (the two in one cell) slows one metre.
void lower_over_slowdowns(const RouteModel& m, std::vector<double>& line) {
  const auto last = static_cast<int64_t>(line.size());
  auto lower = [&](int64_t from, int64_t to, int speed) {
    if (speed <= 0) return;
    for (int64_t y = std::max<int64_t>(0, from); y < std::min(std::max(to, from + 1), last); ++y)
      line[static_cast<size_t>(y)] = std::min(line[static_cast<size_t>(y)], static_cast<double>(speed));
  };
  std::optional<std::pair<int64_t, int>> open;  // the start waiting for its end
  for (int64_t i = 0; i <= m.grid_end; ++i) {
    const TrackCell& c = m.cell(i);
    if (c.kind == cell_kind::kSlowdownStart) {
      if (open) lower(open->first, open->first, open->second);
      open = std::pair{object_position(i, c.kind), int{c.value1}};
    } else if (c.kind == cell_kind::kSlowdownEnd) {
      const int64_t at = object_position(i, c.kind);
      if (open) lower(open->first, at, open->second);
      open.reset();
    }
  }
  if (open) lower(open->first, open->first, open->second);
}

}  // namespace

SpeedProfile speed_profile(const RouteModel& m, const TimingParameters& p) {
  SpeedProfile out;
  if (!m.grid_sized()) return out;
  const auto maximum = static_cast<double>(train_maximum_speed(m, p));
  const int64_t extent = stretch_metres(int64_t{m.grid_end} + 1);
  out.line.resize(static_cast<size_t>(extent));
  int32_t limit = 0;
  for (int64_t c = 0; c <= m.grid_end; ++c) {
    // A cell without a limit holds 0: the train's maximum applies there.
    // The last cells of the grid lie beyond the end the train source's
    // limits are carried to: one that holds no limit of a record keeps the
    // last limit, which the train is still under there.
    const int32_t here = speed_of_byte(m.cell(c).speed);
    if (c <= last_carried_cell(m.grid_end) || here != 0) limit = here;
    const auto first = out.line.begin() + static_cast<std::ptrdiff_t>(stretch_metres(c));
    std::fill(first, first + kCellMetres, limit > 0 ? std::min(maximum, static_cast<double>(limit)) : maximum);
  }
  lower_over_slowdowns(m, out.line);

  // The head at metre y: the train covers the metres y - length to y, and
  // runs no faster than the lowest of them (a sliding minimum).
  const auto behind = static_cast<int64_t>(std::ceil(train_length(m, p)));
  out.front.resize(out.line.size());
  // The metres whose limits rise from the oldest to the newest, from head on.
  std::vector<int64_t> lowest;
  lowest.reserve(static_cast<size_t>(std::min<int64_t>(extent, behind + 1)));
  size_t head = 0;
  for (int64_t y = 0; y < extent; ++y) {
    const double v = out.line[static_cast<size_t>(y)];
    while (lowest.size() > head && out.line[static_cast<size_t>(lowest.back())] >= v) lowest.pop_back();
    lowest.push_back(y);
    while (lowest[head] < y - behind) ++head;
    out.front[static_cast<size_t>(y)] = out.line[static_cast<size_t>(lowest[head])];
    // The entries before head are no longer needed: drop them now and then.
    if (head > 4096 && head * 2 > lowest.size()) {
      lowest.erase(lowest.begin(), lowest.begin() + static_cast<std::ptrdiff_t>(head));
      head = 0;
    }
  }
  return out;
}

}  // namespace scenario::tool
