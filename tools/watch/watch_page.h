// The page `scenario watch --serve` shows for a round: the report page of
// the round's compile, with a small script that opens the server's event
// stream and hands each new round's data to the page, which redraws itself
// in place, keeping its zoom and position.
#pragma once

#include <string>

#include "tools/diagnostics/outcome.h"
#include "tools/session/compile_run.h"

namespace scenario::tool {

struct RoundPage {
  std::string html;  // the whole page, with the live script
  std::string data;  // the page's data as one line of JSON, for the event stream
};

// The page of a round: the read-on model of its session with the round's
// diagnostics, or, when the sources could not be read, an empty line and
// why.
[[nodiscard]] RoundPage round_page(const Result<CompileRun>& run);

// The report page with the script that keeps it live inserted before its
// closing body tag (or at its end when there is none).
[[nodiscard]] std::string live_page(std::string page);

}  // namespace scenario::tool
