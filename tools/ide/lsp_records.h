// The records of one source text as an editor needs them: every record the
// compiler's scanner hands out, with the place of its keyword and of each
// value field, including a record cut short by the end of the text (the
// one being typed) and records after a value that does not read (the
// checker reads on past those too). The section headers and where the
// general section begins and ends come with them. The walk of sections and
// records, the keyword tables and each record's fields are the compiler's
// own (compiler/source_walk.h, compiler/source_formats.h).
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "compiler/field_reader.h"
#include "compiler/source_formats.h"
#include "compiler/source_store.h"
#include "tools/ide/lsp_text.h"

namespace scenario::tool::lsp {

// Which keywords are read at a place of a source.
enum class Part {
  kBeforeGeneral,  // before "[generale]": nothing is read
  kGeneral,        // the line source's general section
  kLine,           // the line source after its general section
  kTrain,          // the train source after "[generale]"
};

// One field with its byte offsets in the text.
struct FieldSpan {
  Field field;
  size_t begin = 0;  // where its first byte stands
  size_t end = 0;    // one past its last byte (trailing spaces of a text excluded)
  size_t next = 0;   // one past the delimiter that ended it
};

struct EditorRecord {
  const formats::RecordFormat* format = nullptr;
  Part part = Part::kTrain;
  FieldSpan keyword;
  std::vector<FieldSpan> fields;  // the value fields read, in the format's order
  bool complete = false;          // false when the text ends inside the record

  // One past the last byte that belongs to the record: the end of its last
  // field read, or of its keyword.
  [[nodiscard]] size_t end() const { return fields.empty() ? keyword.end : fields.back().end; }
};

struct EditorView {
  SourceKind kind = SourceKind::kLine;
  std::vector<EditorRecord> records;  // in file order
  std::vector<FieldSpan> headers;     // section headers, "[generale]" included
  std::optional<size_t> general_begin;  // just after "[generale]"
  std::optional<size_t> general_end;    // where the header closing the general section begins
};

// with_profile: the line source's curve keywords open records, as in a
// compile that lays the plan.
[[nodiscard]] EditorView read_for_editor(const SourceText& text, SourceKind kind, bool with_profile = true);

// The part whose keywords are read at a byte offset.
[[nodiscard]] Part part_at(const EditorView& view, size_t offset);

// The record whose keyword or value fields hold the offset, or that the
// offset follows within its line while more fields are due: the record
// being typed. Null when there is none.
[[nodiscard]] const EditorRecord* record_at(const EditorView& view, size_t offset);

// The value field the offset stands in or is about to type: its index in
// the record's format, or empty when the offset is on the keyword.
[[nodiscard]] std::optional<size_t> field_at(const EditorRecord& record, size_t offset);

}  // namespace scenario::tool::lsp
