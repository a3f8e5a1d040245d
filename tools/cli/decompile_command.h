// scenario decompile: reads the files of a compiled scenario and writes the
// line source and the train source that compile back to them byte for
// byte; what no source can give is listed and the closest sources are
// written all the same.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace scenario::tool {

struct DecompileOptions {
  std::vector<std::string> inputs;  // one directory, or the files
  std::string out_dir;
  std::optional<std::string> route;
  std::optional<std::string> train;
  bool force = false;  // replace sources that exist with other content
};

// The two sources are written as one set (see io/file_set.h). A source
// that exists with other content is an author's work: without force
// nothing is written and the status is 73. Returns 0 when the round trip
// is exact, 1 when something is unexplained (the sources are written), 64
// usage, 73, 74 input/output.
int run_decompile(const DecompileOptions& options, std::FILE* out, std::FILE* err);

}  // namespace scenario::tool
