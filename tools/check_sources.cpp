#include "tools/check_sources.h"

#include <algorithm>

#include "compiler/compile_context.h"
#include "compiler/source_store.h"
#include "output/memorizza_percorso.h"
#include "tools/source_lint.h"

namespace scenario::tool {

size_t CheckResult::errors() const {
  return static_cast<size_t>(std::count_if(diagnostics.begin(), diagnostics.end(),
                                           [](const Diagnostic& d) { return d.severity == Severity::kError; }));
}

size_t CheckResult::warnings() const { return diagnostics.size() - errors(); }

CheckResult check_sources(const CheckInput& in) {
  CheckResult out;
  const LintOptions lint{in.with_profile, in.check_encoding};
  out.diagnostics = lint_line_source(in.line_file, in.line_bytes, lint);
  for (Diagnostic& d : lint_train_source(in.train_file, in.train_bytes, lint)) out.diagnostics.push_back(std::move(d));

  RouteModel model;
  model.route_name = in.route;
  model.train_number = in.train;
  MemorySources store(in.line_bytes, in.train_bytes);
  ErrorCollector collector;
  CompileContext ctx{model, store, &collector};
  const PercorsoResult result = compile_scenario(ctx, in.with_profile ? 1 : 0);
  for (const auto& e : collector.errors)
    out.diagnostics.push_back(compile_error_diagnostic(e, in.line_file, in.train_file));
  if (auto f = fatal_diagnostic(result)) out.diagnostics.push_back(*f);
  out.error_code = model.ErrorCode;
  out.error_position = model.ErrorPosition;
  out.failed_check = result.failed_check;
  out.grid_sized = model.grid_sized();
  return out;
}

}  // namespace scenario::tool
