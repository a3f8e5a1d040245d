// scenario explain: what an error code means, what causes it, what to do and
// a minimal example that records it; or, for a record keyword, the record's
// fields in order with their units, meanings and ranges, and an example
// row. Everything shown comes from the error table (compiler/error_table.h),
// the field table (compiler/source_formats.h) and the record examples
// (compiler/record_examples.h).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace scenario::tool {

// The words are joined with single spaces: a number is an error code, any
// other text a keyword field, matched as the compiler matches keywords. No
// words at all list every code and keyword. Returns 0, or 64 for a code or
// keyword that is not known (with a suggestion when one is near).
int run_explain(const std::vector<std::string>& words, bool json, std::FILE* out, std::FILE* err);

}  // namespace scenario::tool
