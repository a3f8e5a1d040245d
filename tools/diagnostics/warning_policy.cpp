#include "tools/diagnostics/warning_policy.h"

#include "compiler/error_codes.h"
#include "compiler/error_table.h"

#include <algorithm>
#include <map>

namespace scenario::tool {

bool is_warning_code(int32_t code) {
  const std::optional<ErrorInfo> info = error_info(code);
  return info && info->stage == ErrorStage::kWarning;
}

bool loses_data(int32_t code) {
  return code == error::kNearKeyword || code == error::kUtf8Text || code == error::kEmptyTrainSource;
}

Diagnostic coded_warning(int32_t code) {
  Diagnostic d;
  d.code = code;
  d.severity = loses_data(code) ? Severity::kError : Severity::kWarning;
  return d;
}

std::optional<Severity> severity_under(const WarningPolicy& policy, std::optional<int32_t> code, Severity severity) {
  if (!code || !is_warning_code(*code)) {
    // An error of the compile stays one; an uncoded warning follows --werror.
    return policy.werror ? Severity::kError : severity;
  }
  if (policy.deny.contains(*code)) return Severity::kError;
  if (policy.allow.contains(*code)) {
    if (!loses_data(*code)) return std::nullopt;
    return policy.werror ? Severity::kError : Severity::kWarning;
  }
  return policy.werror ? Severity::kError : severity;
}

namespace {

// What a "more problems" diagnostic stands for, counted again under the
// policy.
Diagnostic more_under(const Diagnostic& d, const WarningPolicy& policy) {
  ProblemCount uncoded{d.more_errors, d.more_warnings};
  ProblemCount now;
  std::map<int32_t, ProblemCount> by_code;
  auto add = [&](std::optional<int32_t> code, Severity s, size_t n, ProblemCount* of_code) {
    const std::optional<Severity> after = severity_under(policy, code, s);
    if (!after || n == 0) return;
    (*after == Severity::kError ? now.errors : now.warnings) += n;
    if (of_code) (*after == Severity::kError ? of_code->errors : of_code->warnings) += n;
  };
  for (const auto& [code, n] : d.more_by_code) {
    uncoded.errors -= std::min(uncoded.errors, n.errors);
    uncoded.warnings -= std::min(uncoded.warnings, n.warnings);
    ProblemCount& kept = by_code[code];
    add(code, Severity::kError, n.errors, &kept);
    add(code, Severity::kWarning, n.warnings, &kept);
    if (kept.errors + kept.warnings == 0) by_code.erase(code);
  }
  add(std::nullopt, Severity::kError, uncoded.errors, nullptr);
  add(std::nullopt, Severity::kWarning, uncoded.warnings, nullptr);
  Diagnostic out = more_problems(d.file, now.errors, now.warnings);
  out.more_by_code = std::move(by_code);
  return out;
}

}  // namespace

void apply_policy(std::vector<Diagnostic>& diagnostics, const WarningPolicy& policy) {
  if (policy.empty()) return;
  std::vector<Diagnostic> kept;
  kept.reserve(diagnostics.size());
  for (Diagnostic& d : diagnostics) {
    if (d.stands_for_more()) {
      Diagnostic more = more_under(d, policy);
      if (more.stands_for_more()) kept.push_back(std::move(more));
      continue;
    }
    const std::optional<Severity> after = severity_under(policy, d.code, d.severity);
    if (!after) continue;
    if (d.severity == Severity::kWarning && *after == Severity::kError)
      d.message += d.code && policy.deny.contains(*d.code) ? " [--deny]" : " [-Werror]";
    d.severity = *after;
    kept.push_back(std::move(d));
  }
  diagnostics = std::move(kept);
}

CodeList parse_codes(const std::vector<std::string>& words, bool allowing) {
  CodeList out;
  for (const std::string& word : words) {
    size_t start = 0;
    while (start <= word.size()) {
      size_t end = word.find(',', start);
      if (end == std::string::npos) end = word.size();
      std::string item = word.substr(start, end - start);
      while (!item.empty() && item.front() == ' ') item.erase(item.begin());
      while (!item.empty() && item.back() == ' ') item.pop_back();
      start = end + 1;
      const bool digits = !item.empty() && item.size() <= 9 &&
                          item.find_first_not_of("0123456789") == std::string::npos;
      const std::optional<ErrorInfo> info = digits ? error_info(std::stoi(item)) : std::nullopt;
      if (!info) {
        out.problem = std::string(1, '"')
                          .append(shown_text(item, ShownAs::kCommandLine))
                          .append("\" is no code of the error table (scenario explain lists them)");
        return out;
      }
      if (allowing && info->stage != ErrorStage::kWarning) {
        out.problem = std::string("error ")
                          .append(item)
                          .append(" is recorded by the compile and cannot be allowed; only the warnings (300 and up) can");
        return out;
      }
      out.codes.insert(info->code);
    }
  }
  return out;
}

}  // namespace scenario::tool
