/*
 * Compiles a route and train source held in memory, keeping the model and the records read. It
 * also turns a compile into its file bytes and outcome, so two compiles compare with ==.
 */
#include "tools/ide/lsp_compiled.h"

#include "compiler/source_store.h"
#include "output/output_sink.h"
#include "tools/diagnostics/diagnostics.h"

namespace scenario::tool::lsp {

Compiled compile_pair(const CompileRequest& request) {
  Compiled c;
  c.model.route_name = request.route;
  c.model.train_number = request.train;
  MemorySources store(request.line_bytes, request.train_bytes);
  // The records are kept only while an observer listens.
  ErrorCollector collector;
  CompileContext ctx{c.model, store, &collector};
  ctx.left_out = request.left_out;
  c.result = compile_scenario(ctx, 1);
  // The records are gathered in the context during the compile, so they are moved out only after
  // it returns.
  c.records = std::move(ctx.records);
  return c;
}

CompiledBytes compiled_bytes(const Compiled& compiled) {
  CompiledBytes out;
  out.error_code = compiled.model.ErrorCode;
  out.error_position = compiled.model.ErrorPosition;
  out.failed_check = compiled.result.failed_check;
  // Files are produced only for a compile that ended kDone; otherwise files stays empty and only
  // the codes tell compiles apart.
  if (compiled.result.end == PercorsoEnd::kDone) {
    MemorySink sink;
    (void)write_compiled_files(compiled.model, sink);
    out.files = std::move(sink.files);
  }
  return out;
}

}  // namespace scenario::tool::lsp
