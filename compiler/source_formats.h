// The source formats as one table: for every record of the line source's
// general section, the line records and the train records, its keyword test
// (the rows of compiler/keywords.h) and its value fields in file order, each
// with its type, its name (the format's own), its unit, its meaning in an
// author's words and the range the simulator expects, both as data (which
// bounds the compile refuses and which it accepts and changes or ignores)
// and in an author's words made from that data. The compiler's
// readers, the authoring tool's linter, the documents' reader of the
// built-in train text and docs/format.md all take the fields from here.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/field_effects.h"
#include "compiler/keywords.h"
#include "compiler/record_members.h"
#include "compiler/source_fields.h"

namespace scenario::formats {

// L, I, B and T of the readers: 32-bit signed, 16-bit signed, 8-bit
// unsigned, text up to the line end or a comma.
enum class FieldType : uint8_t { kLong, kInteger, kByte, kText };

// Where one bound of an expected range lies.
enum class Anchor : uint8_t {
  kNone,         // no bound on this side
  kFixed,        // the number itself
  kRouteLength,  // the route length plus the number
};

// What the compile does with a value beyond a bound.
enum class Beyond : uint8_t {
  kAccepted,  // compiled as it is: stored wrapped, rounded or not read (a warning's matter)
  kRefused,   // the record is refused or the reading ends: an error of the compile
};

struct Bound {
  Anchor anchor = Anchor::kNone;
  int64_t value = 0;
  Beyond beyond = Beyond::kAccepted;
};

// The values the simulator reads meaningfully. Every part is optional; a
// range with no part is its type's own.
struct Range {
  Bound low;
  Bound high;
  int64_t multiple_of = 0;  // 0: any step
  Beyond off_step = Beyond::kRefused;
  bool has_gap = false;  // one value between low and high that is not expected
  int64_t gap = 0;
  // The field this one is a length from: the high bound holds for their sum.
  std::string_view length_from;
  // The field this one must be greater than (its consequence is the record's
  // own; the compile accepts it).
  std::string_view after;
};

struct FieldFormat {
  FieldType type;
  std::string_view name;     // as the format and the code call it
  std::string_view unit;     // empty when the value has none
  std::string_view meaning;  // what the value is, in an author's words
  Range range;               // the range the simulator expects
  Lands lands{};             // the member of the scenario record it lands in, where described
  Effect effect{};           // what the compiler does with it, as data, where it is told so
};

struct RecordFormat {
  const keywords::Row& keyword;
  std::string_view meaning;
  std::span<const FieldFormat> fields;
};

// The keyword row of a record, for keywords::for_each_match.
constexpr const keywords::Row& row_of(const RecordFormat& record) { return record.keyword; }

// The three parts of the two sources, each in its keyword table's order.
std::span<const RecordFormat> general_records();
std::span<const RecordFormat> line_records();
std::span<const RecordFormat> train_records();

// The record of a keyword row: general_record(keywords::kLength), ...
[[nodiscard]] const RecordFormat& general_record(keywords::General row);
[[nodiscard]] const RecordFormat& line_record(keywords::Line row);
[[nodiscard]] const RecordFormat& train_record(keywords::Train row);

// True when the readers read a record of this format: curves are records
// only when the plan of the line is made (with_plan), every other format
// always.
[[nodiscard]] bool read_as_record(const RecordFormat& format, bool with_plan);

// A type's name as docs/format.md writes it ("32-bit", "16-bit", "byte",
// "text").
[[nodiscard]] std::string_view type_name(FieldType type);

// The smallest and greatest value a numeric type holds.
[[nodiscard]] int64_t type_min(FieldType type);
[[nodiscard]] int64_t type_max(FieldType type);

// The expected range in an author's words, as docs/format.md writes it:
// "0 to 255", "a multiple of 50, 0 to route length + 6200", "after inizio".
[[nodiscard]] std::string expects(const FieldFormat& field);

// What the field is and what the compiler does with it, in an author's
// words, as explain and docs/format.md write it: its meaning, then its
// effect (effect_text) and, for a field kept as read in its own record, the
// member that keeps it.
[[nodiscard]] std::string describe(const FieldFormat& field);

// The record as a row of its keyword and field names, as a header of the
// values: "segnale, posizione, sx, ...".
[[nodiscard]] std::string field_row(const RecordFormat& record);

// A bound in an author's words ("1277", "route length + 6900").
[[nodiscard]] std::string bound_text(const Bound& bound);

// The value of a bound for a route of the given length; empty when the
// bound is relative to the route length and no length is known.
[[nodiscard]] std::optional<int64_t> bound_value(const Bound& bound, std::optional<int64_t> route_length);

// Reads the value fields of one record in the table's order and types. A
// field that does not read is a run-time failure, as every read of
// SourceFields is. Asking for a field the record does not have, or a number
// where the table has a text (or the reverse), is a fault of the caller
// (std::logic_error).
class RecordFields {
 public:
  RecordFields(SourceFields& in, const RecordFormat& format) : in_(in), format_(format) {}

  // The next numeric field, read in its type's range.
  [[nodiscard]] int64_t number();
  // number() for the fields the table gives as 32-bit.
  [[nodiscard]] int32_t long_value();
  // The next text field.
  [[nodiscard]] std::string text();
  // The format of the field read next; null after the last.
  [[nodiscard]] const FieldFormat* upcoming() const {
    return next_ < format_.fields.size() ? &format_.fields[next_] : nullptr;
  }

 private:
  const FieldFormat& next(bool text);
  // A failure of the field just begun, named by its row of the table.
  [[nodiscard]] RuntimeFailure named(RuntimeFailure failure, const FieldFormat& f) const;

  SourceFields& in_;
  const RecordFormat& format_;
  size_t next_ = 0;
};

// Every value field of one record, read in order: the numbers and, where
// the record has one, its text, looked up by the format's field names.
class RecordValues {
 public:
  // Reads the whole record.
  RecordValues(SourceFields& in, const RecordFormat& format);

  // The value of the named numeric field; std::logic_error for a name the
  // record does not have.
  [[nodiscard]] int64_t number(std::string_view name) const;
  [[nodiscard]] const std::string& text() const { return text_; }

 private:
  const RecordFormat& format_;
  std::vector<int64_t> numbers_;  // one per field, 0 for the text
  std::string text_;
};

}  // namespace scenario::formats
