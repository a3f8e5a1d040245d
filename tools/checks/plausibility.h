// Warnings for values the compile takes as they are but that make no sense
// for a run: a clock or station time outside the day, station times that go
// back along the run (and, said once, a run past midnight), a station, board
// or signal past the end of the line, a slowdown no slower than the limit
// where it lies, and a curve that vanishes. Each has its own code (350 to
// 355 of compiler/error_codes.h) and stands on the field it concerns.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "compiler/route_model.h"
#include "compiler/source_formats.h"
#include "tools/diagnostics/diagnostics.h"

namespace scenario::tool {

struct PlausibilityInput {
  std::string line_file;  // the names as the author gave them, for the diagnostics
  std::string train_file;
  std::string_view line_bytes;  // the texts as the compiler reads them (Windows-1252)
  std::string_view train_bytes;
  bool with_profile = true;
  // The records the read-on pass reads past: they get no warning here.
  std::vector<SourceLocation> left_out{};
  // The read-on model (its grid and speed limits); none, or one without a
  // grid, when the compile sized no grid.
  const RouteModel* model = nullptr;
};

// Hands every warning to found: the line source's, then the train source's,
// each source's in the order found. Severity kWarning, code set.
void plausibility_warnings(const PlausibilityInput& input, const DiagnosticSink& found);

// True for a field these warnings check as a time of day (a station's ore,
// minuti and secondi): the warnings of stored values leave its range to them.
[[nodiscard]] bool is_time_of_day(const formats::RecordFormat& record, std::string_view field);

}  // namespace scenario::tool
