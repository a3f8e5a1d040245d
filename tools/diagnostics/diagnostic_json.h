// A diagnostic as JSON, for the surfaces that speak it: --json of the
// commands, the report page's data, the language server. The rest of the
// tool handles diagnostics as plain values.
#pragma once

#include <nlohmann/json.hpp>

#include "tools/diagnostics/diagnostics.h"

namespace scenario::tool {

// {"severity", "file", "line", "column", "code", "message", "length",
// "metres", "cell", "stops_compile", "remedy", "related"}; null for what is
// unknown. The diagnostic that stands for more problems has "more" too:
// {"errors", "warnings"}. Texts as readable_message shows them.
[[nodiscard]] nlohmann::ordered_json to_json(const Diagnostic& d);

}  // namespace scenario::tool
