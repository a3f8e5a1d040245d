// The warning of a timetable the train cannot keep: where a station's time
// leaves less running time from the station before it than the fastest run
// needs, a warning stands on the later station's time.
#pragma once

#include <string>

#include "compiler/compile_context.h"
#include "compiler/route_model.h"
#include "tools/diagnostics/diagnostics.h"
#include "tools/timing/timing_parameters.h"

namespace scenario::tool {

// Hands one warning (code 370) to found for each section of the timetable
// shorter than the fastest run of the compiled model; records are the
// records the compile entered, where each warning finds its place, and
// train_file names the source of the station records.
void timing_warnings(const RouteModel& model, const RecordReads& records, const std::string& train_file,
                     const TimingParameters& p, const DiagnosticSink& found);

// "2 min 05 s": seconds rounded to the whole second.
[[nodiscard]] std::string duration_text(double seconds);

}  // namespace scenario::tool
