// What a report page is made from: the session of two sources (the page
// draws the read-on model, with every diagnostic of the session and, when a
// record was refused, a banner saying where the real compile stops), or
// compiled files (a track file, with its scenario file and line profile
// file), which the page shows as they are.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/diagnostics/outcome.h"
#include "tools/session/source_session.h"
#include "tools/view/report_data.h"

namespace scenario::tool {

// The page's data and what the making of it has to tell.
struct ReportMade {
  nlohmann::ordered_json data;
  std::string messages;       // the diagnostics and notes, for the author
  bool holds_errors = false;  // the sources hold an error, or a check code does not match
};

// What the page of a session is made from; the session must outlive it.
// diagnostics: those to show (the session's, or those of a round that also
// wrote files).
[[nodiscard]] ReportInput report_input_of(const SourceSession& session, const std::vector<Diagnostic>& diagnostics);

// The page of a session. Fails with kNothingToDo when the sources give no
// track grid.
[[nodiscard]] Result<ReportMade> report_of_session(const SourceSession& session, const std::string& command);

// The page of two source files: their session opened, then its page.
[[nodiscard]] Result<ReportMade> report_of_sources(const SourceOptions& o, const std::string& command = "report");

// The page of compiled files.
[[nodiscard]] Result<ReportMade> report_of_compiled(const std::vector<std::string>& files);

// True when the files given name compiled files rather than sources.
[[nodiscard]] bool names_compiled_files(const std::vector<std::string>& files);

}  // namespace scenario::tool
