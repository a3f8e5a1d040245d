// The train phase of memorizza_dati: reads the train source after the line
// phase. It finds "[generale]", tries every keyword candidate against the
// train keyword table, stores the train's make-up, lays the speed-limit and
// adhesion runs on the grid, hands signals, stations, slowdowns and code
// reductions to their handlers, and at the end of reading deletes the
// source, carries both runs on towards the end of the grid and checks the
// kilometre references. A refusal by a handler deletes the source and ends
// the phase at once. Run-time failures are thrown as RuntimeFailure for the
// error handler of memorizza_dati.
#pragma once

#include <cstdint>

#include "compiler/compile_context.h"
#include "compiler/signals_stations.h"

namespace scenario {

struct ReadingPoint;

// A value that holds over a stretch of cells, laid from one record to the
// next: the cursor is the first cell not yet written; the carried value is
// that of the last record read (0 before the first one).
struct StretchRun {
  uint8_t TrackCell::*field;
  int64_t cursor = 0;
  int32_t carried = 0;
};

// What the train phase carries from one record to the next.
struct TrainState {
  StretchRun speed{&TrackCell::speed};
  StretchRun adhesion{&TrackCell::adhesion};
  StationCounter stations;
};

// The last cell the speed-limit and adhesion runs carry their last value on
// to when the train source ends (N - 3): the cells after it keep what they
// held, 0 unless a record lay there.
constexpr int64_t last_carried_cell(int64_t grid_end) { return grid_end - 3; }

// next_free_sign_record is the highest record the sign boards left free;
// stations take records from 1 up and stay below it.
void read_train_source(CompileContext& ctx, int32_t next_free_sign_record);

// Takes the train phase up again at a point it passed (point.file kTrain),
// ctx.model holding the model as it was there.
void resume_train_source(CompileContext& ctx, const ReadingPoint& point);

}  // namespace scenario
