// What the commands print: texts as they are, the diagnostics with their
// summary line, and the one JSON object of --json. Only the command line
// prints; the rooms below it hand back texts and values.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/diagnostics/diagnostics.h"
#include "tools/session/safe_fixes.h"

namespace scenario::tool {

void print_text(std::FILE* f, const std::string& text);

// Every diagnostic, then "scenario COMMAND: N errors, M warnings" (nothing
// when there are none and quiet_when_clean).
void print_diagnostics(std::FILE* err, const std::vector<Diagnostic>& diagnostics, const std::string& command,
                       bool quiet_when_clean);

// Each fix `check --fix` applied, "FILE:LINE:COLUMN: fixed: WHAT [warning N]",
// each it left for the editor, "FILE:LINE:COLUMN: left for the editor: WHAT
// [code N]", then "scenario check: N fixes applied" and, when some were
// left, ", M left for the editor".
void print_applied_fixes(std::FILE* err, const std::vector<AppliedFix>& applied, const std::vector<AppliedFix>& left);

// {"error_code", "error_position", "fatal", "files", "diagnostics"}.
[[nodiscard]] nlohmann::ordered_json outcome_json(int32_t error_code, int32_t error_position,
                                                  const nlohmann::ordered_json& fatal,
                                                  const std::vector<std::string>& files,
                                                  const std::vector<Diagnostic>& diagnostics);
void print_json(std::FILE* out, const nlohmann::ordered_json& j);

}  // namespace scenario::tool
