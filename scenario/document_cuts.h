// What a driver document had to cut to keep its layout: a value wider than
// its column, a number beyond what its column shows, rows the table has no
// room for. The documents never break a column; they show the cut value and
// say here what they cut, and the tool turns each cut into a warning.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "scenario/text_table.h"

namespace scenario {

enum class CutKind {
  kText,         // a text cut to the characters its column holds
  kNumber,       // a number shown as the nearest its column holds
  kRowsLeftOff,  // rows beyond those the table holds
};

struct DocumentCut {
  CutKind kind = CutKind::kText;
  std::string document;  // "timetable sheet", "slowdown order", "notes"
  std::string what;      // the cell or line, "station name"
  std::string value;     // as the sources or settings give it (UTF-8)
  std::string shown;     // as the document shows it

  bool operator==(const DocumentCut&) const = default;
};

// The characters a cell of the column holds besides its margin.
[[nodiscard]] int cell_room(const Column& column);

// The first `chars` characters of a UTF-8 text.
[[nodiscard]] std::string first_characters(std::string_view utf8, int chars);

// Collects the cuts of one document.
class CutLog {
 public:
  CutLog(std::string document, std::vector<DocumentCut>& cuts) : document_(std::move(document)), cuts_(cuts) {}

  // The text, cut to `room` characters when it is longer.
  [[nodiscard]] std::string text(std::string_view utf8, int room, std::string_view what);
  // The number, brought within [low, high].
  [[nodiscard]] long long number(long long value, long long low, long long high, std::string_view what);
  // Rows of a table left off: `given` rows, `kept` shown.
  void rows_left_off(size_t given, size_t kept, std::string_view what);

 private:
  std::string document_;
  std::vector<DocumentCut>& cuts_;
};

}  // namespace scenario
