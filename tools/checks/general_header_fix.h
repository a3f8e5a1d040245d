// The mend of a source that lacks its "[generale]" header, for the compile's
// refusal of the line source (102) and the warning of the train source
// (321). A header written with a slip ("[generali]") is written as
// "[generale]" where it stands; when no field looks like one, a line
// "[generale]" goes above the first record. Never above the author's prose:
// what stands before the header is skipped by design, and a header put above
// it would have the prose read as records.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "compiler/source_store.h"
#include "tools/diagnostics/source_fix.h"

namespace scenario::tool {

// The fix of bytes, the text of file (a source of the kind) as the compiler
// reads it, which holds no "[generale]". None when it holds no record that
// the header would open (a text of prose only, or nothing).
[[nodiscard]] std::optional<Fix> general_header_fix(const std::string& file, std::string_view bytes, SourceKind kind);

}  // namespace scenario::tool
