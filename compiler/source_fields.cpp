/*
 * Turns raw fields from FieldReader into the typed values the record handlers use. Every numeric
 * read goes through read_number, which notes the field with the context when there is one, parses
 * it and checks it against the bounds of its target type. Every failure leaves through fail as a
 * RuntimeFailure that carries the text found and an author's reason.
 */
#include "compiler/source_fields.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace scenario {

void SourceFields::fail(const std::string& message, const SourceLocation& at, std::optional<std::string> found,
                        std::string why) const {
  // The failure names no record format yet (null format, index 0); RecordFields::named fills these
  // in when the read came through a field table.
  throw RuntimeFailure{message, at, FieldFailure{nullptr, 0, std::move(found), std::move(why)}};
}

Field SourceFields::text() {
  // Taken before the read, so that a source which has ended is reported at the place where the
  // field was expected.
  const SourceLocation at = here();
  auto f = reader_.text();
  if (!f) fail("the file ends where a field was expected", at, std::nullopt, "the file ends before it");
  return std::move(*f);
}

int64_t SourceFields::read_number(int64_t lo, int64_t hi, const char* type) {
  const SourceLocation at = here();
  auto f = reader_.number();
  if (!f) fail("the file ends where a number was expected", at, std::nullopt, "the file ends before it");
  const SourceLocation start{file_, f->line, f->column};
  // The noted width is capped at 2^20 bytes, so that a very long field cannot overflow the int.
  if (ctx_) note_field(*ctx_, {f->line, f->column, static_cast<int>(std::min<size_t>(f->text.size(), 1u << 20))});
  auto v = parse_number(f->text);
  if (!v) fail("\"" + f->text + "\" is not a whole number", start, f->text, "not a whole number");
  // The bounds passed in are those of the target type, so the narrowing casts in read_long,
  // read_integer and read_byte never wrap.
  if (*v < lo || *v > hi) {
    const std::string range = std::string(type) + " (" + std::to_string(lo) + " to " + std::to_string(hi) + ")";
    fail(f->text + " lies outside the range of a " + range, start, f->text, "outside the range of a " + range);
  }
  return *v;
}

int32_t SourceFields::read_long() {
  return static_cast<int32_t>(
      read_number(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), "32-bit integer"));
}

int16_t SourceFields::read_integer() {
  return static_cast<int16_t>(
      read_number(std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max(), "16-bit integer"));
}

std::string SourceFields::read_text() {
  Field f = text();
  if (ctx_) note_field(*ctx_, {f.line, f.column, static_cast<int>(std::min<size_t>(f.text.size(), 1u << 20))});
  if (f.text.size() > kMaxTextBytes)
    fail("a text of " + std::to_string(f.text.size()) + " bytes is longer than the 65535 a record can hold",
         SourceLocation{file_, f.line, f.column}, f.text,
         std::to_string(f.text.size()) + " bytes, longer than the 65535 a record can hold");
  return std::move(f.text);
}

bool SourceFields::read_past(bool numeric) {
  if (reader_.eof()) return false;
  return (numeric ? reader_.number() : reader_.text()).has_value();
}

uint8_t SourceFields::read_byte() { return static_cast<uint8_t>(read_number(0, 255, "byte")); }

}  // namespace scenario
