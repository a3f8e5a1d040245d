/*
 * Turns a source pair into a compile request, passing with_plan on as with_profile, and runs it
 * either through the readers alone or as a whole compile keeping the model, end state and failed
 * check.
 */
#include "tools/decompile/decompile_compile.h"

#include "tools/session/compiled_sources.h"

namespace scenario::tool::decompile {

namespace {

CompileRequest request_of(const SourcePair& s) {
  CompileRequest r{s.line_text, s.train_text, s.route, s.train};
  r.with_profile = s.with_plan;
  return r;
}

}  // namespace

RouteModel compile_before_pass(const SourcePair& s) { return compile_readers_only(request_of(s)); }

WholeCompile compile_whole(const SourcePair& s) {
  Compiled c = compile_pair(request_of(s));
  WholeCompile out;
  // The model is moved out of c, so after this line only the result's end and failed_check are
  // read from it.
  out.model = std::move(c.model);
  out.end = c.result.end;
  out.failed_check = c.result.failed_check;
  return out;
}

}  // namespace scenario::tool::decompile
