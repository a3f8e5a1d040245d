// scenario diff: what differs between two compiled scenarios (two
// directories, or two files of the same kind), in the scenario's own terms,
// grouped by file; as text lines or one JSON object.
#pragma once

#include <cstdio>
#include <string>

namespace scenario::tool {

// Returns 0 when the two are the same, 1 when they differ, 64 usage, 65 a
// malformed file, 74 a file that cannot be read.
int run_diff(const std::string& old_path, const std::string& new_path, bool json, std::FILE* out, std::FILE* err);

}  // namespace scenario::tool
