#include "compiler/compile_context.h"

#include "compiler/error_codes.h"

namespace scenario {

void enter_record(CompileContext& ctx, SourceKind file, const Field& keyword) {
  ctx.record_at = SourceLocation{file, keyword.line, keyword.column};
  ctx.record_keyword = keyword.text;
  if (ctx.observer) {
    // A candidate before this one that read no value field matched no
    // record of the format: every handler reads its fields before it stores
    // anything or records an error that lets reading go on, so nothing
    // refers to its number and this candidate takes it over. A text of a
    // million empty fields keeps one entry, not a million.
    RecordRead entered{*ctx.record_at, keyword.text, {}};
    if (!ctx.records.empty() && ctx.records.back().fields.empty())
      ctx.records.back() = std::move(entered);
    else
      ctx.records.push_back(std::move(entered));
    ctx.model.provenance.current = static_cast<int32_t>(ctx.records.size() - 1);
  }
}

void leave_record(CompileContext& ctx) {
  ctx.record_at.reset();
  ctx.record_keyword.clear();
  ctx.model.provenance.current = -1;
}

void record_error(CompileContext& ctx, int32_t code, std::optional<int32_t> position, const ErrorDetail& detail,
                  const std::optional<SourceLocation>& value_at) {
  ctx.model.ErrorCode = code;
  if (position) ctx.model.ErrorPosition = *position;
  if (ctx.observer) {
    const int32_t index = ctx.record_at ? ctx.model.provenance.current : -1;
    ctx.observer->error_recorded(ErrorEvent{code, position, ctx.record_at, ctx.record_keyword, value_at, detail, index});
  }
}

void record_failure(CompileContext& ctx, const RuntimeFailure& failure) {
  // The error names the failing field; the record it stands in stays known
  // to an observer.
  if (!ctx.record_at) ctx.record_at = failure.where;
  ctx.record_keyword = failure.message;
  ctx.model.ErrorCode = error::kRuntimeFailure;
  if (ctx.observer) {
    const int32_t index = ctx.record_at ? ctx.model.provenance.current : -1;
    ErrorDetail detail;
    if (failure.field && failure.field->format) detail.field = failure.field->index;
    ErrorEvent e{error::kRuntimeFailure, std::nullopt, ctx.record_at, ctx.record_keyword, failure.where, detail, index};
    e.field_failure = failure.field;
    ctx.observer->error_recorded(e);
  }
}

void note_field(CompileContext& ctx, const FieldPlace& at) {
  if (ctx.observer && ctx.model.provenance.current >= 0)
    ctx.records[static_cast<size_t>(ctx.model.provenance.current)].fields.push_back(at);
}

}  // namespace scenario
