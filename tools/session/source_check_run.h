// What compile, check and the commands after them share: the author's two
// source files named, read, converted and checked, and the outcome printed
// as diagnostics, a summary line and the one JSON object.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/session/check_sources.h"
#include "tools/session/scenario_names.h"
#include "tools/session/source_input.h"

namespace scenario::tool {

struct SourceOptions {
  std::string line_source;
  std::string train_source;
  std::optional<std::string> route;
  std::optional<std::string> train;
  bool no_profile = false;
  InputEncoding encoding = InputEncoding::kWindows1252;
  bool werror = false;  // warnings count as errors
};

// The sources read and checked, or the exit status and message of why not.
struct CheckedSources {
  ScenarioNames names;
  SourcePair sources;
  CheckResult check;
  std::optional<int> failed_status;  // 64 or 74 when nothing could be checked
  std::string problem;               // the text to print then
};

[[nodiscard]] CheckedSources read_and_check(const SourceOptions& o, const std::string& command);

// With werror, every warning becomes an error.
void apply_werror(CheckResult& check);

void print_text(std::FILE* f, const std::string& text);

// "N errors, M warnings", "1 warning" or "no problem found".
[[nodiscard]] std::string diagnostic_summary(const std::vector<Diagnostic>& diagnostics);

// Every diagnostic, then "N errors, M warnings" (nothing when there are none
// and quiet_when_clean).
void print_diagnostics(std::FILE* err, const std::vector<Diagnostic>& diagnostics, const std::string& command,
                       bool quiet_when_clean);

// {"error_code", "error_position", "fatal", "files", "diagnostics"}.
[[nodiscard]] nlohmann::ordered_json outcome_json(int32_t error_code, int32_t error_position,
                                                  const nlohmann::ordered_json& fatal,
                                                  const std::vector<std::string>& files,
                                                  const std::vector<Diagnostic>& diagnostics);
void print_json(std::FILE* out, const nlohmann::ordered_json& j);

}  // namespace scenario::tool
