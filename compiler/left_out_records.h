// Records left out of a compile. The authoring tool's diagnostics read on
// past a refused record as if it were not in the source: the record's
// keyword and value fields are read and nothing is stored. A compile with no
// record left out (every compile of the simulator's files) is unchanged.
#pragma once

#include <span>
#include <string_view>

#include "compiler/compile_context.h"
#include "compiler/source_fields.h"
#include "compiler/source_formats.h"

namespace scenario {

// True when the record being read (ctx.record_at) is one of
// ctx.left_out; its fields are then read past, for every record of the
// table the keyword matches (those for which is_record holds), in the
// table's types, unconverted. Reading stops quietly at the end of the text.
template <class IsRecord>
[[nodiscard]] bool read_past_if_left_out(CompileContext& ctx, SourceFields& src,
                                         std::span<const formats::RecordFormat> records, std::string_view keyword,
                                         IsRecord&& is_record);

[[nodiscard]] bool is_left_out(const CompileContext& ctx);

template <class IsRecord>
bool read_past_if_left_out(CompileContext& ctx, SourceFields& src, std::span<const formats::RecordFormat> records,
                           std::string_view keyword, IsRecord&& is_record) {
  if (!is_left_out(ctx)) return false;
  keywords::for_each_match(records, keyword, [&](size_t row) {
    if (!is_record(row)) return true;
    for (const formats::FieldFormat& f : records[row].fields)
      if (!src.read_past(f.type != formats::FieldType::kText)) return false;
    return true;
  });
  return true;
}

}  // namespace scenario
