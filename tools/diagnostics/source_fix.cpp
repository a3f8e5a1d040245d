#include "tools/diagnostics/source_fix.h"

#include <algorithm>
#include <iterator>

namespace scenario::tool {

namespace {

constexpr bool one_row_per_kind_in_order() {
  for (size_t i = 0; i < std::size(kFixKinds); ++i)
    if (static_cast<size_t>(kFixKinds[i].kind) != i) return false;
  return std::size(kFixKinds) == static_cast<size_t>(FixKind::kSort) + 1;
}
static_assert(one_row_per_kind_in_order(), "kFixKinds: one row per kind, in the order of the enumeration");

}  // namespace

const FixKindInfo& fix_kind_info(FixKind kind) {
  return kFixKinds[static_cast<size_t>(kind)];
}

Fix field_fix(FixKind kind, std::string title, const std::string& file, int line, int column, int length,
              std::string text) {
  return Fix{std::move(title), {TextEdit{file, line, column, length, std::move(text)}}, kind};
}

namespace {

// Where the 0-based line starts and where its line end starts.
std::pair<size_t, size_t> line_span(std::string_view text, int line) {
  size_t begin = 0;
  for (int l = 1; l < line && begin < text.size(); ++l) {
    const size_t end = text.find_first_of("\r\n", begin);
    if (end == std::string_view::npos) return {text.size(), text.size()};
    begin = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  const size_t end = std::min(text.find_first_of("\r\n", begin), text.size());
  return {begin, end};
}

}  // namespace

size_t offset_of_place(std::string_view text, int line, int column) {
  const auto [begin, end] = line_span(text, std::max(line, 1));
  return std::min(end, begin + static_cast<size_t>(std::max(column, 1) - 1));
}

std::string_view line_end_of(std::string_view text) {
  const size_t at = text.find_first_of("\r\n");
  if (at == std::string_view::npos) return "\r\n";
  if (text[at] == '\n') return "\n";
  return at + 1 < text.size() && text[at + 1] == '\n' ? "\r\n" : "\r";
}

Result<std::string> apply_edits(std::string_view text, const std::string& file, const std::vector<TextEdit>& edits) {
  struct Span {
    size_t begin, end;
    const TextEdit* edit;
  };
  std::vector<const TextEdit*> mine;
  for (const TextEdit& e : edits)
    if (e.file == file) mine.push_back(&e);
  std::stable_sort(mine.begin(), mine.end(),
                   [](const TextEdit* a, const TextEdit* b) { return std::max(a->line, 1) < std::max(b->line, 1); });
  // One walk down the lines, however many edits.
  std::vector<Span> spans;
  int line = 1;
  size_t begin = 0;
  for (const TextEdit* e : mine) {
    for (; line < std::max(e->line, 1) && begin < text.size(); ++line) {
      const size_t end = text.find_first_of("\r\n", begin);
      if (end == std::string_view::npos) {
        begin = text.size();
        break;
      }
      begin = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    const size_t line_end = std::min(text.find_first_of("\r\n", begin), text.size());
    const size_t at = std::min(line_end, begin + static_cast<size_t>(std::max(e->column, 1) - 1));
    spans.push_back({at, std::min(line_end, at + static_cast<size_t>(std::max(e->length, 0))), e});
  }
  std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
  for (size_t i = 1; i < spans.size(); ++i) {
    // Two edits at one place, or one inside the other: which comes first
    // is not the author's to guess.
    if (spans[i].begin < spans[i - 1].end || spans[i].begin == spans[i - 1].begin)
      return Failure{FailureKind::kUsage, file + ":" + std::to_string(spans[i - 1].edit->line) + " and " + file + ":" +
                                              std::to_string(spans[i].edit->line) +
                                              ": two fixes change the same text; none is applied\n"};
  }
  std::string out;
  out.reserve(text.size());
  size_t at = 0;
  for (const Span& s : spans) {
    out.append(text.substr(at, s.begin - at));
    out.append(s.edit->text);
    at = s.end;
  }
  out.append(text.substr(at));
  return out;
}

}  // namespace scenario::tool
