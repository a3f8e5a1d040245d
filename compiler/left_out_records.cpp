/*
 * Matches the record being read against the left-out locations by file, line and column; an empty
 * list or an unknown record leaves nothing out.
 */
#include "compiler/left_out_records.h"

#include <algorithm>

namespace scenario {

bool is_left_out(const CompileContext& ctx) {
  if (ctx.left_out.empty() || !ctx.record_at) return false;
  const SourceLocation& at = *ctx.record_at;
  return std::any_of(ctx.left_out.begin(), ctx.left_out.end(), [&](const SourceLocation& l) {
    return l.file == at.file && l.line == at.line && l.column == at.column;
  });
}

}  // namespace scenario
