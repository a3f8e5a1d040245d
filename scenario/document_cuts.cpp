#include "scenario/document_cuts.h"

#include <algorithm>

namespace scenario {

int cell_room(const Column& column) {
  return column.align == Align::kCentre ? column.width : column.width - column.margin;
}

std::string first_characters(std::string_view utf8, int chars) {
  int n = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
    if (n == chars) return std::string(utf8.substr(0, i));
    ++n;
  }
  return std::string(utf8);
}

std::string CutLog::text(std::string_view utf8, int room, std::string_view what) {
  if (text_width(utf8) <= room) return std::string(utf8);
  std::string shown = first_characters(utf8, std::max(room, 0));
  // A cut that ends in spaces would read as a shorter name; the spaces go.
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  cuts_.push_back({CutKind::kText, document_, std::string(what), std::string(utf8), shown});
  return shown;
}

long long CutLog::number(long long value, long long low, long long high, std::string_view what) {
  const long long shown = std::clamp(value, low, high);
  if (shown != value) {
    cuts_.push_back(
        {CutKind::kNumber, document_, std::string(what), std::to_string(value), std::to_string(shown)});
  }
  return shown;
}

void CutLog::rows_left_off(size_t given, size_t kept, std::string_view what) {
  if (given <= kept) return;
  cuts_.push_back({CutKind::kRowsLeftOff, document_, std::string(what), std::to_string(given), std::to_string(kept)});
}

}  // namespace scenario
