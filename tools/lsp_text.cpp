#include "tools/lsp_text.h"

#include <algorithm>

#include "scenario/cp1252.h"

namespace scenario::tool::lsp {

size_t utf8_sequence_length(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0 && lead < 0xF0) return 3;
  if (lead >= 0xC0 && lead < 0xE0) return 2;
  return 1;
}

std::vector<SourceText::Line> SourceText::split(std::string_view text) {
  std::vector<Line> lines;
  size_t begin = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back({begin, i});
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    begin = i + 1;
  }
  lines.push_back({begin, text.size()});
  return lines;
}

SourceText::SourceText(std::string utf8) : utf8_(std::move(utf8)) {
  cp1252_.reserve(utf8_.size());
  for (size_t i = 0; i < utf8_.size();) {
    const auto lead = static_cast<unsigned char>(utf8_[i]);
    const size_t n = std::min(utf8_sequence_length(lead), utf8_.size() - i);
    if (n == 1) {
      cp1252_.push_back(static_cast<char>(lead));
    } else {
      const auto one = utf8_to_cp1252(std::string_view(utf8_).substr(i, n));
      cp1252_.push_back(one && one->size() == 1 ? (*one)[0] : '?');
      if (n == 4) all_one_unit_ = false;
    }
    i += n;
  }
  utf8_lines_ = split(utf8_);
  cp1252_lines_ = split(cp1252_);
}

SourceText SourceText::from_cp1252(std::string bytes) {
  SourceText t;
  t.utf8_ = cp1252_to_utf8(bytes);
  t.cp1252_ = std::move(bytes);
  t.utf8_lines_ = split(t.utf8_);
  t.cp1252_lines_ = split(t.cp1252_);
  return t;
}

size_t SourceText::offset_of(int line, int column) const {
  if (line < 1) return 0;
  if (static_cast<size_t>(line) > cp1252_lines_.size()) return cp1252_.size();
  const Line& l = cp1252_lines_[static_cast<size_t>(line) - 1];
  const size_t col = column < 1 ? 0 : static_cast<size_t>(column) - 1;
  return l.begin + std::min(col, l.end - l.begin);
}

std::pair<int, int> SourceText::line_column_of(size_t offset) const {
  const auto after = std::upper_bound(cp1252_lines_.begin(), cp1252_lines_.end(), offset,
                                      [](size_t o, const Line& l) { return o < l.begin; });
  const size_t index = after == cp1252_lines_.begin() ? 0 : static_cast<size_t>(after - cp1252_lines_.begin()) - 1;
  return {static_cast<int>(index + 1), static_cast<int>(offset - cp1252_lines_[index].begin + 1)};
}

Position SourceText::position_of(size_t offset) const {
  offset = std::min(offset, cp1252_.size());
  const auto [line, column] = line_column_of(offset);
  const size_t index = static_cast<size_t>(line) - 1;
  const Line& bytes = cp1252_lines_[index];
  const size_t characters = std::min(static_cast<size_t>(column) - 1, bytes.end - bytes.begin);
  if (all_one_unit_) return {line - 1, static_cast<int>(characters)};
  const Line& text = utf8_lines_[index];
  size_t units = 0;
  size_t i = text.begin;
  for (size_t k = 0; k < characters && i < text.end; ++k) {
    const size_t n = utf8_sequence_length(static_cast<unsigned char>(utf8_[i]));
    units += n == 4 ? 2 : 1;
    i += n;
  }
  return {line - 1, static_cast<int>(units)};
}

size_t SourceText::offset_of(const Position& p) const {
  if (p.line < 0) return 0;
  if (static_cast<size_t>(p.line) >= cp1252_lines_.size()) return cp1252_.size();
  const size_t index = static_cast<size_t>(p.line);
  const Line& bytes = cp1252_lines_[index];
  const size_t wanted = p.character < 0 ? 0 : static_cast<size_t>(p.character);
  if (all_one_unit_) return bytes.begin + std::min(wanted, bytes.end - bytes.begin);
  const Line& text = utf8_lines_[index];
  size_t units = 0, characters = 0;
  for (size_t i = text.begin; i < text.end;) {
    const size_t n = utf8_sequence_length(static_cast<unsigned char>(utf8_[i]));
    const size_t w = n == 4 ? 2 : 1;
    if (units + w > wanted) break;
    units += w;
    ++characters;
    i += n;
  }
  return bytes.begin + std::min(characters, bytes.end - bytes.begin);
}

std::string_view SourceText::line_bytes(size_t line) const {
  if (line >= cp1252_lines_.size()) return {};
  const Line& l = cp1252_lines_[line];
  return std::string_view(cp1252_).substr(l.begin, l.end - l.begin);
}

}  // namespace scenario::tool::lsp
