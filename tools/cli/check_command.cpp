#include "tools/cli/check_command.h"

#include "tools/cli/exit_status.h"

namespace scenario::tool {

int run_check(const CheckOptions& o, std::FILE* out, std::FILE* err) {
  CheckedSources checked = read_and_check(o, "check");
  if (checked.failed_status) {
    print_text(err, checked.problem);
    return *checked.failed_status;
  }
  const CheckResult& c = checked.check;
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
