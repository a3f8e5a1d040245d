// What the compiler does with a source field, as data: the member of a
// scenario record it is kept in, the cells whose byte it sets, the object
// it places or the zone it gives a station. The field table of the source
// formats (compiler/source_formats.h) gives each field its effect where one
// applies; a field's description in explain and docs/format.md is made from
// it, and a test compiles each record's example and finds the effect in the
// compiled model.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "compiler/record_members.h"

namespace scenario::formats {

enum class EffectKind : uint8_t {
  kNone,     // the meaning tells it in words
  kKept,     // kept in a member of a fixed scenario record (or of one of a few)
  kCellRun,  // sets a byte of the cells of a stretch from the record's position
  kObject,   // places an object in a cell worked out from this position
  kZone,     // a station's zone, from its position by its kind
};

// The byte of a track cell a run sets, and how the value is kept in it.
enum class CellByte : uint8_t {
  kGradient,  // the value plus 100, low 8 bits
  kSpeed,     // a fifth of the value, halves to even
  kAdhesion,  // the value's low 8 bits
  kMontagna,  // the type, less 10 above 10, low 8 bits
};

// The cell of a position p.
enum class CellOf : uint8_t {
  kStretch,  // round(p / 50), halves to even: where a stretch begins
  kObject,   // round(p / 50 + 1), halves to even: an object's cell
};

struct Effect {
  EffectKind kind = EffectKind::kNone;
  // kKept: the member of records first_record to last_record (one of them
  // when they differ); `added` more when the field named `added_with` is 1.
  int first_record = 0;
  int last_record = 0;
  RecordMember member = RecordMember::kNone;
  std::string_view added_with;
  int32_t added = 0;
  // kCellRun: the byte and the field whose position begins the stretch; it
  // ends before the next record's cell, or, with `to`, at cell
  // round(to / 50 - 1).
  CellByte byte = CellByte::kGradient;
  std::string_view from;
  std::string_view to;
  // kObject: the cell of this field's value (plus the field `from`, when
  // named), the cell kind placed there and its name.
  CellOf cell = CellOf::kObject;
  uint8_t cell_kind = 0;
  std::string_view object;
  // The format leaves the value's meaning to the simulator: the compiler
  // only keeps it.
  bool simulator = false;
};

constexpr Effect kept(int record, RecordMember member) {
  Effect e;
  e.kind = EffectKind::kKept;
  e.first_record = e.last_record = record;
  e.member = member;
  return e;
}
constexpr Effect kept_in_one_of(int first, int last, RecordMember member, std::string_view added_with = {},
                                int32_t added = 0) {
  Effect e = kept(first, member);
  e.last_record = last;
  e.added_with = added_with;
  e.added = added;
  return e;
}
constexpr Effect cell_run(CellByte byte, std::string_view from, std::string_view to = {}) {
  Effect e;
  e.kind = EffectKind::kCellRun;
  e.byte = byte;
  e.from = from;
  e.to = to;
  return e;
}
constexpr Effect places(CellOf cell, uint8_t cell_kind, std::string_view object, std::string_view from = {}) {
  Effect e;
  e.kind = EffectKind::kObject;
  e.cell = cell;
  e.cell_kind = cell_kind;
  e.object = object;
  e.from = from;
  return e;
}
constexpr Effect zone() {
  Effect e;
  e.kind = EffectKind::kZone;
  return e;
}
// The effect with the meaning left to the simulator.
constexpr Effect simulator_reads(Effect e = {}) {
  e.simulator = true;
  return e;
}

// The effect in an author's words, as explain and docs/format.md write it
// after the field's meaning: "kept in long2 of record 84", "the cells from
// round(posizione / 50) to the next record's cell keep it plus 100 in their
// gradient byte", ... Empty for kNone without the simulator's part.
[[nodiscard]] std::string effect_text(const Effect& e, std::string_view field);

// A cell kind's byte as a run keeps the value: the forward rule of each
// CellByte (the readers' own).
[[nodiscard]] uint8_t cell_byte_value(CellByte byte, int64_t value);

}  // namespace scenario::formats
