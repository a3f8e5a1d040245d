/*
 * Passes a handler's error code to the compile and runs the grid check that every placed record
 * must pass before it writes.
 */
#include "compiler/record_outcome.h"

#include "compiler/arith.h"
#include "compiler/error_codes.h"

namespace scenario {

void record_outcome(CompileContext& ctx, const RecordOutcome& outcome) {
  if (outcome.code != 0) record_error(ctx, outcome.code, outcome.position, outcome.detail);
}

RecordOutcome check_position(const RouteModel& m, int32_t p, int32_t margin, std::optional<int64_t> first_index) {
  // The grid test runs first, so a position that fails both tests ends the reading instead of
  // being refused.
  if (!position_accepted(p, margin, m.grid_end)) return RecordOutcome::end_of_reading(error::kBeyondGrid, p, {0, {}, {}});
  if (first_index && *first_index < 0) return RecordOutcome::refused(error::kNegativePosition, p, {0, {}, {}});
  return RecordOutcome::accepted();
}

}  // namespace scenario
