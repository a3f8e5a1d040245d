#include "compiler/memorizza_dati.h"

#include "compiler/line_reader.h"
#include "compiler/reading_point.h"
#include "compiler/train_reader.h"

namespace scenario {

namespace {

// Runs the phases under the error handler: every source is read whole, so
// there is nothing to close; on a run-time failure both temporary sources
// go, and the compiler returns normally.
template <class Phases>
void under_error_handler(CompileContext& ctx, Phases&& phases) {
  try {
    phases();
  } catch (const RuntimeFailure& failure) {
    ctx.sources.remove(SourceKind::kLine);
    ctx.sources.remove(SourceKind::kTrain);
    record_failure(ctx, failure);
  }
  leave_record(ctx);
}

}  // namespace

void memorizza_dati(CompileContext& ctx) {
  RouteModel& m = ctx.model;
  under_error_handler(ctx, [&] {
    m.table[record::kRoute].text = m.route_name;
    m.table[record::kSignals].text = m.train_number;
    const LinePhaseResult line = read_line_source(ctx);
    if (!line.go_on) return;
    read_train_source(ctx, line.next_free_sign_record);
  });
}

void memorizza_dati_from(CompileContext& ctx, const ReadingPoint& point) {
  under_error_handler(ctx, [&] {
    if (point.file == SourceKind::kTrain) {
      resume_train_source(ctx, point);
      return;
    }
    const LinePhaseResult line = resume_line_source(ctx, point);
    if (!line.go_on) return;
    read_train_source(ctx, line.next_free_sign_record);
  });
}

}  // namespace scenario
