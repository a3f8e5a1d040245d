// scenario dump: decodes a scenario file (.sim), a track file (.dat) or a
// line profile file (_linea.dat) into a readable table or JSON lines, and
// checks its markers and check codes; a track file with its scenario file
// beside it is decompiled with it, and what no source can give is listed.
#pragma once

#include <cstdio>
#include <string>

namespace scenario::tool {


// Returns 0 when the file decodes and its checks hold, 1 when a check
// reports a mismatch or the decompile finds a value no source can give, 65 for a malformed file, 74 when it cannot be read.
int run_dump(const std::string& path, bool json, std::FILE* out, std::FILE* err);

}  // namespace scenario::tool
