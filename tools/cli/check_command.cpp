#include "tools/cli/check_command.h"

#include "tools/cli/exit_status.h"
#include "tools/cli/printing.h"
#include "tools/session/source_session.h"

namespace scenario::tool {

int run_check(const CheckOptions& o, std::FILE* out, std::FILE* err) {
  const Result<SourceSession> session = SourceSession::open(o, "check");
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
