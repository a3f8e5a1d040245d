#include "tools/session/source_check_run.h"

#include "tools/cli/exit_status.h"

namespace scenario::tool {

CheckedSources read_and_check(const SourceOptions& o, const std::string& command) {
  CheckedSources c;
  c.names = derive_names(o.line_source, o.train_source, o.route, o.train);
  if (!c.names.error.empty()) {
    c.failed_status = kExitUsage;
    c.problem = "scenario " + command + ": " + c.names.error + "\n";
    return c;
  }
  c.sources = load_sources(o.line_source, o.train_source, o.encoding);
  if (!c.sources.problem.empty()) {
    c.failed_status = kExitIoError;
    c.problem = c.sources.problem;
    return c;
  }
  CheckInput in;
  in.line_file = o.line_source;
  in.train_file = o.train_source;
  in.line_bytes = c.sources.line;
  in.train_bytes = c.sources.train;
  in.route = c.names.route;
  in.train = c.names.train;
  in.with_profile = !o.no_profile;
  in.check_encoding = o.encoding == InputEncoding::kWindows1252;
  c.check = check_sources(in);
  if (o.werror) apply_werror(c.check);
  return c;
}

void apply_werror(CheckResult& check) {
  for (Diagnostic& d : check.diagnostics) {
    if (d.stands_for_more()) {
      d = more_problems(d.file, d.more_errors + d.more_warnings, 0);
    } else if (d.severity == Severity::kWarning) {
      d.severity = Severity::kError;
      d.message += " [-Werror]";
    }
  }
}

void print_text(std::FILE* f, const std::string& text) { std::fwrite(text.data(), 1, text.size(), f); }

std::string diagnostic_summary(const std::vector<Diagnostic>& diagnostics) {
  const auto [errors, warnings] = count_problems(diagnostics);
  auto count = [](size_t n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
  };
  // A clean run names no error at all.
  std::string summary = errors > 0 ? count(errors, "error") : std::string();
  if (warnings > 0) summary += (summary.empty() ? "" : ", ") + count(warnings, "warning");
  if (summary.empty()) summary = "no problem found";
  return summary;
}

void print_diagnostics(std::FILE* err, const std::vector<Diagnostic>& diagnostics, const std::string& command,
                       bool quiet_when_clean) {
  for (const Diagnostic& d : diagnostics) print_text(err, format_diagnostic(d));
  if (diagnostics.empty() && quiet_when_clean) return;
  print_text(err, "scenario " + command + ": " + diagnostic_summary(diagnostics) + "\n");
}

nlohmann::ordered_json outcome_json(int32_t error_code, int32_t error_position, const nlohmann::ordered_json& fatal,
                                    const std::vector<std::string>& files,
                                    const std::vector<Diagnostic>& diagnostics) {
  nlohmann::ordered_json j;
  j["error_code"] = error_code;
  j["error_position"] = error_position;
  j["fatal"] = fatal;
  j["files"] = files;
  j["diagnostics"] = nlohmann::ordered_json::array();
  for (const auto& d : diagnostics) j["diagnostics"].push_back(to_json(d));
  return j;
}

void print_json(std::FILE* out, const nlohmann::ordered_json& j) {
  // A file name from the command line need not be UTF-8: replaced, not fatal.
  print_text(out, j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
}

}  // namespace scenario::tool
