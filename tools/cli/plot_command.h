// scenario plot: draws a compiled scenario (a track file, with the line
// profile file and the scenario file when they can be had) or two source
// files, compiled in memory, as an SVG picture: the whole grid, or one
// stretch of it.
#pragma once

#include <cstdio>
#include <optional>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tools/session/source_session.h"

namespace scenario::tool {

struct PlotOptions {
  std::vector<std::string> files;  // TRACK_FILE [PROFILE_FILE], or LINE_SOURCE TRAIN_SOURCE
  std::string out;
  // For sources: their encoding and the warnings allowed and denied; the
  // two files are the first two of files.
  SourceOptions sources;
  // The stretch to draw, in kilometres from the start of the grid; a bound
  // not given is the grid's start or end.
  std::optional<double> from_km;
  std::optional<double> to_km;
};

// Returns 0 when the picture is written; 1 when it is written but the
// sources recorded a compile error or failed a final check; 2 when there is
// nothing to draw (no track grid); 64 usage (also: a stretch that does not
// run forward or lies outside the grid); 65 a malformed binary file; 74 a
// file that cannot be read or written.
int run_plot(const PlotOptions& options, std::FILE* out, std::FILE* err);

}  // namespace scenario::tool
