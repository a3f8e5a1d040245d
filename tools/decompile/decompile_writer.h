// Writes a recovered source in the layout of the built-in texts: the
// sections in their order, one record per line, the keyword and every value
// column of a section aligned, CR LF line ends; texts are Windows-1252
// bytes, written as they are.
#pragma once

#include <string>

#include "tools/decompile/decompile_sources.h"

namespace scenario::tool::decompile {

// The bytes of the source, ending with the "[fine]" line.
[[nodiscard]] std::string write_source(const SourceText& text);

}  // namespace scenario::tool::decompile
