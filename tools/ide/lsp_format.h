// Formatting of a source: the fields of each run of records of one kind on
// consecutive lines are aligned in columns, numbers to the right, a text
// (a station's name, a board's text) to the left, as the built-in texts
// line them up. Only the spaces the field reader skips are changed: those
// after a comma, or after the space that ends a number, before the next
// field on the same line. A space is never put before a comma (that would
// make an empty field) nor at a line's end, and only records that stand
// alone on their line, all fields read and the last ended by the line end,
// are touched. The editor's formatting compiles the text before and after
// and keeps the original when anything compiled would differ.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tools/ide/lsp_records.h"
#include "tools/ide/lsp_text.h"

namespace scenario::tool::lsp {

// Replace the bytes [begin, end), all spaces, by `spaces` spaces.
struct SpaceEdit {
  size_t begin = 0;
  size_t end = 0;
  size_t spaces = 0;
};

// The edits that align the records, in text order, none overlapping.
[[nodiscard]] std::vector<SpaceEdit> align_records(const SourceText& text, const EditorView& view);

// The text with the edits applied.
[[nodiscard]] std::string with_edits(const std::string& bytes, const std::vector<SpaceEdit>& edits);

}  // namespace scenario::tool::lsp
