// scenario report: the whole scenario on one interactive HTML page, made
// from the two sources (compiled in memory, with every diagnostic of
// scenario check) or from compiled files (a track file, with its scenario
// file and line profile file).
#pragma once

#include <cstdio>
#include <optional>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tools/session/source_session.h"

namespace scenario::tool {

struct ReportOptions {
  std::vector<std::string> files;  // LINE TRAIN, or TRACK [SCENARIO] [PROFILE]
  std::string out;
  // For sources: their names, encoding and the warnings allowed and
  // denied; the two files are the first two of files.
  SourceOptions sources;
};

// Writes the page. Returns 0 written and clean; 1 written, but the sources
// hold an error or a check code does not match; 2 nothing to draw (no track
// grid); 64 usage; 65 a malformed binary file; 74 a file that cannot be
// read or written.
int run_report(const ReportOptions& options, std::FILE* out, std::FILE* err);

}  // namespace scenario::tool
