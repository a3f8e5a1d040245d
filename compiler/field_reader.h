// The field reader shared by both source readers: a source text is one flat
// sequence of fields. Leading spaces are skipped; a text field ends at a comma
// or a line end; a numeric field ends at a comma, a space or a line end; the
// delimiter after a field is consumed. Line ends are CR LF, a bare LF or a
// bare CR. The reader keeps the line and column where each field starts.
// Neither can overflow: the column is worked out from where the line began,
// and a line or column number that an int cannot hold is reported as 0, the
// value every report already reads as "not known".
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace scenario {

// What ended a field.
enum class Delimiter : uint8_t { kComma, kSpace, kLineEnd, kEndOfFile };

// One field as read: its bytes (Windows-1252, as in the file), where it
// starts (1-based line and column, in bytes) and what ended it.
struct Field {
  std::string text;
  int line = 1;
  int column = 1;
  Delimiter delimiter = Delimiter::kEndOfFile;
};

// A 1-based line or column number as fields and reports carry it: the count
// itself when an int holds it, otherwise 0 ("not known").
[[nodiscard]] constexpr int reported_number(uint64_t count) {
  return count <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(count) : 0;
}

class FieldReader {
 public:
  explicit FieldReader(std::string_view data) : data_(data) {}

  // True when nothing follows the last consumed delimiter: the next read
  // would be a read past the end of the file.
  bool eof() const { return pos_ >= data_.size(); }

  // Reads a text field; trailing spaces are not part of it. Empty when
  // called at the end of the file.
  std::optional<Field> text();

  // Reads the characters of a numeric field, unconverted. Empty when called
  // at the end of the file.
  std::optional<Field> number();

  // Where the next field would start (0 when beyond what an int holds).
  int line() const { return reported_number(line_); }
  int column() const { return reported_number(uint64_t{pos_ - line_start_} + 1); }

  // Where the reader stands, to take reading up again there over the same
  // text (a compile read on from a record, compiler/reading_point.h).
  struct Position {
    size_t pos = 0;
    size_t line_start = 0;
    uint64_t line = 1;
  };
  Position position() const { return {pos_, line_start_, line_}; }
  void seek(const Position& p) {
    pos_ = p.pos;
    line_start_ = p.line_start;
    line_ = p.line;
  }

 private:
  std::optional<Field> read(bool numeric);

  std::string_view data_;
  size_t pos_ = 0;
  size_t line_start_ = 0;  // where the current line begins
  uint64_t line_ = 1;
};

// The length of the line end that begins at pos: 2 for CR LF, 1 for a bare
// CR or a bare LF, 0 when no line end begins there (pos at or past the end
// included). Every reader of lines of a source counts them this way.
[[nodiscard]] constexpr size_t line_end_length(std::string_view text, size_t pos) {
  if (pos >= text.size()) return 0;
  if (text[pos] == '\n') return 1;
  if (text[pos] != '\r') return 0;
  return pos + 1 < text.size() && text[pos + 1] == '\n' ? 2 : 1;
}

// One line of a text as the field reader counts lines: its bytes are
// [begin, end), without the line end; next is where the following line
// begins, and ended says whether a line end follows (the last line of a
// text has none; a text ending in a line end has an empty last line).
struct TextLine {
  size_t begin = 0;
  size_t end = 0;
  size_t next = 0;
  bool ended = false;
};

// The line that begins at begin (at most text.size()).
[[nodiscard]] constexpr TextLine line_at(std::string_view text, size_t begin) {
  size_t end = begin;
  while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
  const size_t n = line_end_length(text, end);
  return {begin, end, end + n, n != 0};
}

// Converts a numeric field: an optional sign followed by decimal digits, or
// nothing at all (an empty field reads as 0). Empty when the text is not a
// number or lies outside the 64-bit range; callers check their own range.
std::optional<int64_t> parse_number(std::string_view text);

}  // namespace scenario
