#include "tools/cli/check_command.h"

#include <fstream>
#include <tuple>

#include "io/file_replace.h"
#include "scenario/cp1252.h"
#include "tools/checks/source_lint.h"
#include "tools/cli/exit_status.h"
#include "tools/cli/printing.h"
#include "tools/session/safe_fixes.h"
#include "tools/session/source_session.h"

namespace scenario::tool {

namespace {

// The bytes to write for a fixed text: as it is in Windows-1252; back in
// UTF-8 when the file was read as UTF-8, with its byte-order mark when it
// had one.
std::string file_bytes(const std::string& path, const std::string& cp1252, InputEncoding encoding) {
  if (encoding == InputEncoding::kWindows1252) return cp1252;
  std::string mark(kUtf8Mark.size(), '\0');
  std::ifstream in(path, std::ios::binary);
  in.read(mark.data(), static_cast<std::streamsize>(mark.size()));
  const bool marked = in.gcount() == static_cast<std::streamsize>(mark.size()) && mark == kUtf8Mark;
  return (marked ? std::string(kUtf8Mark) : std::string()) + cp1252_to_utf8(cp1252);
}

// A fix can bring to light a problem the one it mends hid (a record read
// again once its comma is there): the check after a round of fixes may find
// more, up to this many rounds.
constexpr int kFixRounds = 8;

// Writes the sources with every fix that check --fix applies and adds each
// to applied; nothing is written when two fixes conflict or a file cannot be
// replaced (the message is then the failure).
std::optional<Failure> write_fixes(const CheckOptions& o, const SourceSession& session,
                                   std::vector<AppliedFix>& applied) {
  Result<FixedSources> fixed = apply_safe_fixes(session);
  if (!fixed.ok()) return fixed.failure();
  const FixedSources& f = fixed.value();
  for (const auto& [changed, path, text] : {std::tuple{f.line_changed, &o.line_source, &f.line},
                                            std::tuple{f.train_changed, &o.train_source, &f.train}}) {
    if (!changed) continue;
    if (auto problem = replace_file(*path, file_bytes(*path, *text, o.encoding)))
      return Failure{FailureKind::kUnreadable, "scenario check: " + *problem + "\n"};
  }
  applied.insert(applied.end(), f.applied.begin(), f.applied.end());
  return std::nullopt;
}

}  // namespace

int run_check(const CheckOptions& o, std::FILE* out, std::FILE* err) {
  Result<SourceSession> session = SourceSession::open(o, "check");
  if (o.fix && session.ok()) {
    std::vector<AppliedFix> applied;
    for (int round = 0; round < kFixRounds && session.ok(); ++round) {
      const size_t before = applied.size();
      if (const std::optional<Failure> failure = write_fixes(o, session.value(), applied)) {
        print_applied_fixes(err, applied, {});
        print_text(err, failure->kind == FailureKind::kUsage ? "scenario check: " + failure->message : failure->message);
        return exit_status_of(failure->kind);
      }
      if (applied.size() == before) break;
      // What is left is checked again, from the files as now written.
      session = SourceSession::open(o, "check");
    }
    // What is left to the editor, of what the last check found.
    std::vector<AppliedFix> left;
    if (session.ok()) {
      Result<FixedSources> last = apply_safe_fixes(session.value());
      if (last.ok()) left = std::move(last.value().left);
    }
    print_applied_fixes(err, applied, left);
  }
  if (!session.ok()) {
    print_text(err, session.failure().message);
    return exit_status_of(session.failure().kind);
  }
  const CheckResult& c = session.value().check();
  nlohmann::ordered_json fatal = nullptr;
  int status = c.errors() > 0 || c.error_code != 0 ? kExitCompileError : kExitClean;
  if (c.failed_check != 0) {
    fatal = c.failed_check;
    status = kExitFatal;
  } else if (!c.grid_sized) {
    fatal = "unexpected";
    status = kExitFatal;
  }
  print_diagnostics(err, c.diagnostics, "check", false);
  if (o.json) print_json(out, outcome_json(c.error_code, c.error_position, fatal, {}, c.diagnostics));
  return status;
}

}  // namespace scenario::tool
