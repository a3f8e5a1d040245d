#include "tools/decompile/decompile_compile.h"

#include "compiler/compile_context.h"
#include "compiler/memorizza_dati.h"
#include "compiler/source_store.h"

namespace scenario::tool::decompile {

namespace {

RouteModel named_model(const SourcePair& s) {
  RouteModel m;
  m.route_name = s.route;
  m.train_number = s.train;
  return m;
}

}  // namespace

RouteModel compile_before_pass(const SourcePair& s) {
  RouteModel m = named_model(s);
  MemorySources store(s.line_text, s.train_text);
  CompileContext ctx{m, store};
  reset_model(m, s.with_plan ? 1 : 0);
  memorizza_dati(ctx);
  return m;
}

WholeCompile compile_whole(const SourcePair& s) {
  WholeCompile out;
  out.model = named_model(s);
  MemorySources store(s.line_text, s.train_text);
  CompileContext ctx{out.model, store};
  const PercorsoResult r = compile_scenario(ctx, s.with_plan ? 1 : 0);
  out.end = r.end;
  out.failed_check = r.failed_check;
  return out;
}

}  // namespace scenario::tool::decompile
