#include "tools/cli/printing.h"

#include "tools/session/source_session.h"
#include "compiler/error_table.h"
#include "tools/diagnostics/diagnostic_json.h"

namespace scenario::tool {

void print_text(std::FILE* f, const std::string& text) { std::fwrite(text.data(), 1, text.size(), f); }

void print_diagnostics(std::FILE* err, const std::vector<Diagnostic>& diagnostics, const std::string& command,
                       bool quiet_when_clean) {
  for (const Diagnostic& d : diagnostics) print_text(err, format_diagnostic(d));
  if (diagnostics.empty() && quiet_when_clean) return;
  print_text(err, "scenario " + command + ": " + diagnostic_summary(diagnostics) + "\n");
}

namespace {

// "FILE:LINE:COLUMN: WHAT: TITLE [warning N]", the place as a diagnostic
// shows it.
std::string fix_line(const AppliedFix& f, const std::string& what) {
  Diagnostic at;
  at.file = f.file;
  at.line = f.line;
  at.column = f.column;
  std::string text = format_diagnostic(at);
  // The place as a diagnostic shows it: everything before its severity.
  text = text.substr(0, text.find(": error: ")) + ": " + what + ": " + readable_message(f.title);
  if (f.code) {
    const std::optional<ErrorInfo> info = error_info(*f.code);
    const bool warning = info && info->stage == ErrorStage::kWarning;
    text += (warning ? " [warning " : " [code ") + std::to_string(*f.code) + "]";
  }
  return text + "\n";
}

}  // namespace

void print_applied_fixes(std::FILE* err, const std::vector<AppliedFix>& applied, const std::vector<AppliedFix>& left) {
  for (const AppliedFix& f : applied) print_text(err, fix_line(f, "fixed"));
  for (const AppliedFix& f : left) print_text(err, fix_line(f, "left for the editor"));
  std::string summary =
      "scenario check: " + std::to_string(applied.size()) + (applied.size() == 1 ? " fix" : " fixes") + " applied";
  if (!left.empty()) summary += ", " + std::to_string(left.size()) + " left for the editor";
  print_text(err, summary + "\n");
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
