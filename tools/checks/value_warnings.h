// Warnings for values that the compile accepts but stores other than as
// written or does not use: a value outside the range the field table gives
// for what the simulator reads meaningfully, and every wrap, rounding or
// snap to a 50 m cell, each with what is stored. What is stored is worked
// out by the compiler's own rules (its cell arithmetic and, on a scratch
// model, its record handlers), never by a second copy of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tools/diagnostics/diagnostics.h"
#include "tools/checks/record_warnings_reader.h"

namespace scenario::tool {

// Warns about the values of each record of one source as it is read;
// route_length is the line's, when known (the bounds that depend on it, and
// the slowdowns' cells, need it). file and found must outlive the visitor.
[[nodiscard]] RecordVisit value_warnings(const std::string& file, std::optional<int64_t> route_length,
                                         const DiagnosticSink& found);

}  // namespace scenario::tool
