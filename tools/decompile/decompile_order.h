// The order of the records that write approach markers. A signal marks four
// cells before it and a stopping station four cells before its stop cell;
// where two of them mark one cell, the one written later stays. The order
// chosen keeps every record's place in the built-in layout where it can and
// moves a record only as far up as a later writer of the marker a cell
// holds needs it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "compiler/route_model.h"

namespace scenario::tool::decompile {

// The approach markers one record writes: cell and marker.
struct MarkerWriter {
  std::vector<std::pair<int64_t, uint8_t>> cells;
};

struct WriterOrder {
  std::vector<size_t> order;  // indices into the writers, in file order
  // Cells whose marker no writer gives, and orders that cannot all hold.
  int64_t unexplained_cells = 0;
  int64_t broken_constraints = 0;
};

// The writers in their default order; the first `chained` of them (the
// stations) must keep their order among themselves. file holds the markers
// to reproduce.
[[nodiscard]] WriterOrder order_writers(const std::vector<MarkerWriter>& writers, size_t chained,
                                        const TrackGrid& file);

}  // namespace scenario::tool::decompile
