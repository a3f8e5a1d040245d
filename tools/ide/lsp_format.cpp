#include "tools/ide/lsp_format.h"

#include <algorithm>
#include <string_view>

namespace scenario::tool::lsp {

namespace {

bool only_spaces(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// A record the formatter may touch: it stands alone on its line, every
// field is read, the keyword ends at a comma and the last field at the
// line's end, and every gap between fields is spaces on that line.
bool stands_alone(const SourceText& text, const EditorRecord& r) {
  if (!r.complete || r.fields.empty()) return false;
  if (r.keyword.field.delimiter != Delimiter::kComma) return false;
  const Delimiter last = r.fields.back().field.delimiter;
  if (last != Delimiter::kLineEnd && last != Delimiter::kEndOfFile) return false;
  const int line = r.keyword.field.line;
  if (line < 1) return false;
  const std::string_view bytes = text.cp1252();
  const size_t line_begin = text.offset_of(line, 1);
  if (!only_spaces(bytes.substr(line_begin, r.keyword.begin - line_begin))) return false;
  for (size_t i = 0; i < r.fields.size(); ++i) {
    const FieldSpan& f = r.fields[i];
    if (f.field.line != line) return false;
    if (i + 1 < r.fields.size() && f.field.delimiter != Delimiter::kComma && f.field.delimiter != Delimiter::kSpace)
      return false;
  }
  return true;
}

// Where the gap before field i starts: after the keyword's comma, after a
// comma, or at the space that ended a number.
size_t gap_begin(const EditorRecord& r, size_t i) {
  if (i == 0) return r.keyword.next;
  const FieldSpan& before = r.fields[i - 1];
  return before.field.delimiter == Delimiter::kComma ? before.next : before.end;
}

}  // namespace

std::vector<SpaceEdit> align_records(const SourceText& text, const EditorView& view) {
  std::vector<SpaceEdit> edits;
  const std::string_view bytes = text.cp1252();
  size_t i = 0;
  while (i < view.records.size()) {
    // A block: records of one kind, each alone on its line, on consecutive lines.
    size_t j = i;
    if (stands_alone(text, view.records[i])) {
      ++j;
      while (j < view.records.size() && view.records[j].format == view.records[i].format &&
             stands_alone(text, view.records[j]) &&
             view.records[j].keyword.field.line == view.records[j - 1].keyword.field.line + 1)
        ++j;
    }
    if (j == i) {
      ++i;
      continue;
    }
    const std::span<const EditorRecord> block(view.records.data() + i, j - i);
    const auto& format = *block.front().format;
    // Each record's layout as it will be: where each field starts on its line.
    std::vector<std::vector<size_t>> pad(block.size(), std::vector<size_t>(format.fields.size(), 1));
    std::vector<size_t> reach(block.size());  // where the field before the gap ends, in the new line
    for (size_t k = 0; k < block.size(); ++k)
      reach[k] = block[k].keyword.next - text.offset_of(block[k].keyword.field.line, 1);
    for (size_t f = 0; f < format.fields.size(); ++f) {
      const bool text_field = format.fields[f].type == formats::FieldType::kText;
      // The base: where the gap starts in the new line.
      std::vector<size_t> base(block.size());
      size_t column = 0;
      // An empty field at the line's end stays where it is: spaces before
      // it would stand at the end of the line.
      auto empty_at_end = [&](const EditorRecord& r) {
        return r.fields[f].end == r.fields[f].begin && r.fields[f].field.delimiter != Delimiter::kComma &&
               r.fields[f].field.delimiter != Delimiter::kSpace;
      };
      // The gap kept before the column: the narrowest the block has now, so
      // that text already in columns stays as it is, and at least the one
      // space that ends a number where no comma does.
      size_t gap = std::string_view::npos;
      bool needs_space = false;
      for (const EditorRecord& r : block) {
        if (empty_at_end(r)) continue;
        const size_t begin = gap_begin(r, f), end = r.fields[f].begin;
        if (begin <= end && only_spaces(bytes.substr(begin, end - begin))) gap = std::min(gap, end - begin);
        if (f > 0 && r.fields[f - 1].field.delimiter != Delimiter::kComma) needs_space = true;
      }
      if (gap == std::string_view::npos) gap = 1;
      if (needs_space) gap = std::max<size_t>(gap, 1);
      for (size_t k = 0; k < block.size(); ++k) {
        const EditorRecord& r = block[k];
        const bool after_comma = f == 0 || r.fields[f - 1].field.delimiter == Delimiter::kComma;
        base[k] = reach[k] + (f == 0 || !after_comma ? 0 : 1);
        const size_t width = r.fields[f].end - r.fields[f].begin;
        if (!empty_at_end(r)) column = std::max(column, base[k] + gap + (text_field ? 0 : width));
      }
      for (size_t k = 0; k < block.size(); ++k) {
        const EditorRecord& r = block[k];
        const size_t width = r.fields[f].end - r.fields[f].begin;
        pad[k][f] = empty_at_end(r) ? 0 : column - base[k] - (text_field ? 0 : width);
        reach[k] = base[k] + pad[k][f] + width;
      }
    }
    for (size_t k = 0; k < block.size(); ++k) {
      const EditorRecord& r = block[k];
      for (size_t f = 0; f < format.fields.size(); ++f) {
        const size_t begin = gap_begin(r, f), end = r.fields[f].begin;
        if (begin > end || !only_spaces(bytes.substr(begin, end - begin))) continue;
        if (end - begin != pad[k][f]) edits.push_back({begin, end, pad[k][f]});
      }
    }
    i = j;
  }
  return edits;
}

std::string with_edits(const std::string& bytes, const std::vector<SpaceEdit>& edits) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  size_t at = 0;
  for (const SpaceEdit& e : edits) {
    out.append(bytes, at, e.begin - at);
    out.append(e.spaces, ' ');
    at = e.end;
  }
  out.append(bytes, at, std::string::npos);
  return out;
}

}  // namespace scenario::tool::lsp
