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

#include "tools/session/source_input.h"

namespace scenario::tool {

struct ReportOptions {
  std::vector<std::string> files;  // LINE TRAIN, or TRACK [SCENARIO] [PROFILE]
  std::string out;
  std::optional<std::string> route;
  std::optional<std::string> train;
  InputEncoding encoding = InputEncoding::kWindows1252;
  std::set<int32_t> allow;  // warning codes of --allow and --deny, for sources
  std::set<int32_t> deny;
};

// Writes the page. Returns 0 written and clean; 1 written, but the sources
// hold an error or a check code does not match; 2 nothing to draw (no track
// grid); 64 usage; 65 a malformed binary file; 74 a file that cannot be
// read or written.
int run_report(const ReportOptions& options, std::FILE* out, std::FILE* err);

}  // namespace scenario::tool
