#include "tools/ide/lsp_text.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "compiler/field_reader.h"
#include "scenario/cp1252.h"

namespace scenario::tool::lsp {

size_t utf8_sequence_length(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0 && lead < 0xF0) return 3;
  if (lead >= 0xC0 && lead < 0xE0) return 2;
  return 1;
}

SourceText::Starts SourceText::split(std::string_view text) {
  if (text.size() > std::numeric_limits<uint32_t>::max())
    throw std::length_error("a text of " + std::to_string(text.size()) + " bytes is longer than the server holds");
  // Counted first, so that the starts take no more room than they need.
  auto each_start = [&text](auto&& take) {
    take(size_t{0});
    for (TextLine l = scenario::line_at(text, 0); l.ended; l = scenario::line_at(text, l.next)) take(l.next);
  };
  size_t count = 0;
  each_start([&count](size_t) { ++count; });
  Starts starts;
  starts.reserve(count);
  each_start([&starts](size_t start) { starts.push_back(static_cast<uint32_t>(start)); });
  return starts;
}

SourceText::Line SourceText::line_at(const Starts& starts, std::string_view text, size_t index) {
  const size_t begin = starts[index];
  return {begin, scenario::line_at(text, begin).end};
}

std::shared_ptr<const SourceText::Data> SourceText::made(Data d) {
  d.cp1252_lines = split(d.cp1252);
  if (!d.all_one_unit) d.utf8_lines = split(d.utf8);
  return std::make_shared<const Data>(std::move(d));
}

SourceText::SourceText(std::string utf8) {
  Data d;
  d.utf8 = std::move(utf8);
  d.cp1252.reserve(d.utf8.size());
  for (size_t i = 0; i < d.utf8.size();) {
    const auto lead = static_cast<unsigned char>(d.utf8[i]);
    const size_t n = std::min(utf8_sequence_length(lead), d.utf8.size() - i);
    if (n == 1) {
      d.cp1252.push_back(static_cast<char>(lead));
    } else {
      const auto one = utf8_to_cp1252(std::string_view(d.utf8).substr(i, n));
      d.cp1252.push_back(one && one->size() == 1 ? (*one)[0] : '?');
      if (n == 4) d.all_one_unit = false;
    }
    i += n;
  }
  d.cp1252.shrink_to_fit();
  data_ = made(std::move(d));
}

SourceText SourceText::from_cp1252(std::string bytes) {
  Data d;
  d.utf8 = cp1252_to_utf8(bytes);
  d.cp1252 = std::move(bytes);
  SourceText t;
  t.data_ = made(std::move(d));
  return t;
}

size_t SourceText::offset_of(int line, int column) const {
  if (line < 1) return 0;
  if (static_cast<size_t>(line) > line_count()) return cp1252().size();
  const Line l = line_at(data_->cp1252_lines, cp1252(), static_cast<size_t>(line) - 1);
  const size_t col = column < 1 ? 0 : static_cast<size_t>(column) - 1;
  return l.begin + std::min(col, l.end - l.begin);
}

std::pair<int, int> SourceText::line_column_of(size_t offset) const {
  const Starts& starts = data_->cp1252_lines;
  const auto after =
      std::upper_bound(starts.begin(), starts.end(), offset, [](size_t o, uint32_t start) { return o < start; });
  const size_t index = after == starts.begin() ? 0 : static_cast<size_t>(after - starts.begin()) - 1;
  return {static_cast<int>(index + 1), static_cast<int>(offset - starts[index] + 1)};
}

Position SourceText::position_of(size_t offset) const {
  offset = std::min(offset, cp1252().size());
  const auto [line, column] = line_column_of(offset);
  const size_t index = static_cast<size_t>(line) - 1;
  const Line bytes = line_at(data_->cp1252_lines, cp1252(), index);
  const size_t characters = std::min(static_cast<size_t>(column) - 1, bytes.end - bytes.begin);
  if (data_->all_one_unit) return {line - 1, static_cast<int>(characters)};
  const Line text = line_at(data_->utf8_lines, utf8(), index);
  size_t units = 0;
  size_t i = text.begin;
  for (size_t k = 0; k < characters && i < text.end; ++k) {
    const size_t n = utf8_sequence_length(static_cast<unsigned char>(utf8()[i]));
    units += n == 4 ? 2 : 1;
    i += n;
  }
  return {line - 1, static_cast<int>(units)};
}

size_t SourceText::offset_of(const Position& p) const {
  if (p.line < 0) return 0;
  if (static_cast<size_t>(p.line) >= line_count()) return cp1252().size();
  const size_t index = static_cast<size_t>(p.line);
  const Line bytes = line_at(data_->cp1252_lines, cp1252(), index);
  const size_t wanted = p.character < 0 ? 0 : static_cast<size_t>(p.character);
  if (data_->all_one_unit) return bytes.begin + std::min(wanted, bytes.end - bytes.begin);
  const Line text = line_at(data_->utf8_lines, utf8(), index);
  size_t units = 0, characters = 0;
  for (size_t i = text.begin; i < text.end;) {
    const size_t n = utf8_sequence_length(static_cast<unsigned char>(utf8()[i]));
    const size_t w = n == 4 ? 2 : 1;
    if (units + w > wanted) break;
    units += w;
    ++characters;
    i += n;
  }
  return bytes.begin + std::min(characters, bytes.end - bytes.begin);
}

std::string_view SourceText::line_bytes(size_t line) const {
  if (line >= line_count()) return {};
  const Line l = line_at(data_->cp1252_lines, cp1252(), line);
  return std::string_view(cp1252()).substr(l.begin, l.end - l.begin);
}

}  // namespace scenario::tool::lsp
