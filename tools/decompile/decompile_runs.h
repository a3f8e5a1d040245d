// Runs of a stretch value (gradient, speed limit, adhesion) recovered from
// the value each track cell holds: the records that, laid by the readers'
// rule of runs (a value holds from its record's cell up to the cell before
// the next record's, the last one carried on to cell N - 3), give every cell
// its value, the last three cells of the grid included.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "compiler/route_model.h"

namespace scenario::tool::decompile {

// One record of a run: the cell its position stands in, and the byte the
// cells from there on hold.
struct RunRecord {
  int64_t cell = 0;
  int64_t value = 0;
};

// The records for the values of one field of every cell of the grid: the
// first at cell 0 (it writes nothing and only sets the value carried on),
// one where the value changes, and at cell N - 2 as many as the cells from
// there to the grid's end that the tail must still reach.
[[nodiscard]] std::vector<RunRecord> recover_runs(const TrackGrid& grid, uint8_t TrackCell::*field);

}  // namespace scenario::tool::decompile
