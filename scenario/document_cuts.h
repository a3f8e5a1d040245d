// What a driver document had to cut to keep its layout: a value wider than
// its column, a number beyond what its column shows, rows the table has no
// room for. The documents never break a column; they show the cut value and
// say here what they cut, and the tool turns each cut into a warning.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "compiler/compile_context.h"
#include "scenario/text_table.h"

namespace scenario {

enum class CutKind {
  kText,         // a text cut to the characters its column holds
  kNumber,       // a number shown as the nearest its column holds
  kRowsLeftOff,  // rows beyond those the table holds
};

// Where a value of a document was written: a field of the train source, a
// value of the settings file, or nowhere (what the documents make
// themselves, such as the train number of the file names).
enum class ValueSource { kNone, kTrain, kSettings };

struct ValueOrigin {
  ValueSource source = ValueSource::kNone;
  FieldPlace at{};

  bool operator==(const ValueOrigin&) const = default;
};

[[nodiscard]] inline ValueOrigin in_train(const FieldPlace& at) { return {ValueSource::kTrain, at}; }
[[nodiscard]] inline ValueOrigin in_settings(const FieldPlace& at) {
  return at.line > 0 ? ValueOrigin{ValueSource::kSettings, at} : ValueOrigin{};
}

// A text the documents put together from names ("Borgo - Villa"): each
// name with where it was written.
struct NamePart {
  std::string name;
  ValueOrigin origin;

  bool operator==(const NamePart&) const = default;
};

// Where a value that may be cut comes from: one place, or the parts it is
// made of (the cut then stands at the longest), and for the stations of a
// slowdown, the slowdown's number, which a setting may give that text for.
struct CutSource {
  ValueOrigin origin{};
  std::vector<NamePart> parts{};
  int slowdown = 0;

  bool operator==(const CutSource&) const = default;
};

struct DocumentCut {
  CutKind kind = CutKind::kText;
  std::string document;  // "timetable sheet", "slowdown order", "notes"
  std::string what;      // the cell or line, "station name"
  std::string value;     // as the sources or settings give it (UTF-8)
  std::string shown;     // as the document shows it
  CutSource from{};      // where the value was written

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
  [[nodiscard]] std::string text(std::string_view utf8, int room, std::string_view what, const CutSource& from = {});
  // The number, brought within [low, high].
  [[nodiscard]] long long number(long long value, long long low, long long high, std::string_view what,
                                 const ValueOrigin& from = {});
  // Rows of a table left off: `given` rows, `kept` shown; from: the first
  // row left off.
  void rows_left_off(size_t given, size_t kept, std::string_view what, const ValueOrigin& from = {});

 private:
  std::string document_;
  std::vector<DocumentCut>& cuts_;
};

}  // namespace scenario
