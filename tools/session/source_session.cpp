#include "tools/session/source_session.h"

#include <filesystem>

#include "io/file_bytes.h"
#include "io/file_limits.h"
#include "scenario/document_settings.h"
#include "tools/checks/document_warnings.h"

namespace scenario::tool {

Result<SourceSession> SourceSession::open(const SourceOptions& o, const std::string& command) {
  ScenarioNames names = derive_names(o.line_source, o.train_source, o.route, o.train);
  if (!names.error.empty()) {
    if (!o.names_from_stems) return Failure{FailureKind::kUsage, "scenario " + command + ": " + names.error + "\n"};
    names.route = std::filesystem::path(o.line_source).stem().string();
    names.train = std::filesystem::path(o.train_source).stem().string();
    names.error.clear();
  }
  SourcePair texts = load_sources(o.line_source, o.train_source, o.encoding);
  if (!texts.problem.empty()) return Failure{FailureKind::kUnreadable, texts.problem};
  Result<SettingsText> settings = load_settings(o, names);
  if (!settings.ok()) return settings.failure();
  return of_texts(o, std::move(names), std::move(texts.line), std::move(texts.train),
                  o.encoding != InputEncoding::kWindows1252, std::move(settings).value());
}

std::filesystem::path settings_path(const SourceOptions& o, const ScenarioNames& names) {
  if (o.settings) return *o.settings;
  return std::filesystem::path(o.train_source).parent_path() / settings_file_name(names.route, names.train);
}

Result<SettingsText> load_settings(const SourceOptions& o, const ScenarioNames& names) {
  const std::string path = settings_path(o, names).string();
  std::error_code ec;
  if (!o.settings && !std::filesystem::is_regular_file(path, ec)) return SettingsText{};
  FileBytes read = read_file_bytes(path, source_limit());
  if (!read.bytes) return Failure{FailureKind::kUnreadable, "scenario: error: " + read.problem + "\n"};
  return SettingsText{path, std::move(*read.bytes)};
}

SourceSession SourceSession::of_texts(const SourceOptions& o, ScenarioNames names, std::string line,
                                      std::string train, bool converted, SettingsText settings) {
  auto s = std::make_shared<State>();
  s->options = o;
  s->names = std::move(names);
  s->line = std::move(line);
  s->train = std::move(train);
  s->settings = std::move(settings);
  CheckInput in;
  in.line_file = o.line_source;
  in.train_file = o.train_source;
  in.line_bytes = s->line;
  in.train_bytes = s->train;
  in.route = s->names.route;
  in.train = s->names.train;
  in.with_profile = !o.no_profile;
  in.check_encoding = !converted;
  in.timing = o.timing;
  if (!in.timing.sheet_speed) in.timing.sheet_speed = settings_top_speed(s->settings.bytes);
  s->timing = in.timing;
  in.settings_file = s->settings.file;
  in.settings_bytes = s->settings.bytes;
  s->analysis = analyse_sources(in);
  apply_policy(s->analysis.check.diagnostics, warning_policy(o));
  return SourceSession(std::move(s));
}

bool SourceSession::has_errors() const {
  if (compiled().model.ErrorCode != 0) return true;
  for (const Diagnostic& d : diagnostics())
    if (d.severity == Severity::kError) return true;
  return false;
}

const Diagnostic* SourceSession::stopping_refusal() const {
  for (const Diagnostic& d : diagnostics())
    if (d.stops_compile) return &d;
  return nullptr;
}

std::string SourceSession::read_on_banner() const {
  if (left_out().empty()) return {};
  const Diagnostic* stop = stopping_refusal();
  std::string where = "a refused record";
  if (stop && !stop->file.empty()) where = stop->file + ":" + std::to_string(stop->line) + ":" + std::to_string(stop->column);
  const size_t n = left_out().size();
  return "The compile stops at " + where + ": the compiled files would hold only what comes before it. Shown here: " +
         "the scenario read on as if the " + (n == 1 ? std::string("refused record were") : std::to_string(n) + " refused records were") +
         " left out.";
}

WarningPolicy warning_policy(const SourceOptions& o) { return {o.allow, o.deny, o.werror}; }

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

}  // namespace scenario::tool
