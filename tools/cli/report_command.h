// scenario report: the whole scenario on one interactive HTML page, made
// from the two sources (compiled in memory, with every diagnostic of
// scenario check) or from compiled files (a track file, with its scenario
// file and line profile file).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/cli/compile_command.h"
#include "tools/view/report_data.h"
#include "tools/session/source_check_run.h"

namespace scenario::tool {

struct ReportOptions {
  std::vector<std::string> files;  // LINE TRAIN, or TRACK [SCENARIO] [PROFILE]
  std::string out;
  std::optional<std::string> route;
  std::optional<std::string> train;
  InputEncoding encoding = InputEncoding::kWindows1252;
};

// The page's data and what the making of it has to tell. data is null when
// there is nothing to draw; status is then the exit status.
struct ReportOutcome {
  nlohmann::ordered_json data;
  int status = 0;        // 0 clean, 1 the sources hold an error or a check code does not match, 2, 64, 65, 74
  std::string messages;  // the diagnostics and notes, for stderr
};

// What the page of sources is made from: the model, records and diagnostics
// of one compile of them. The compile must outlive what is returned.
[[nodiscard]] ReportInput report_input_of(const CompileRun& run, const SourceOptions& o);

// The data of a page of sources: one reading of both files, the diagnostics
// of check_sources and one compile of the same bytes for the model.
[[nodiscard]] ReportOutcome report_of_sources(const SourceOptions& o);

// The data of a page of compiled files.
[[nodiscard]] ReportOutcome report_of_compiled(const std::vector<std::string>& files);

// True when the files given name compiled files rather than sources.
[[nodiscard]] bool names_compiled_files(const std::vector<std::string>& files);

// Writes the page. Returns 0 written and clean; 1 written, but the sources
// hold an error or a check code does not match; 2 nothing to draw (no track
// grid); 64 usage; 65 a malformed binary file; 74 a file that cannot be
// read or written.
int run_report(const ReportOptions& options, std::FILE* out, std::FILE* err);

}  // namespace scenario::tool
