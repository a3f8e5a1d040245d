// The members of a scenario record named as data, so that the field table
// of the source formats (compiler/source_formats.h) can say where each
// source field lands, and the readers, the decompiler and the role labels
// of the scenario file all take it from there. The names are those of the
// scenario file's layout ("long3", "flag0", ...).
#pragma once

#include <cstdint>
#include <string_view>

#include "compiler/route_model.h"

namespace scenario {

enum class RecordMember : uint8_t {
  kNone,
  kKind,
  kLong1,
  kLong2,
  kLong3,
  kLong4,
  kFlag0,
  kFlag1,
  kFlag2,
  kFlag3,
  kFlag4,
  kNum1,
  kNum2,
  kNum3,
  kNum4,
  kNum5,
  kText,
};

// How a source field's value reaches its member.
enum class Landing : uint8_t {
  kNotStored,  // the field is read and kept nowhere (or where is not described)
  kAsRead,     // stored in the member's type as read; the reader may clear it afterwards
  kComputed,   // the member is worked out from this field and others
};

// Where one source field lands.
struct Lands {
  RecordMember member = RecordMember::kNone;
  Landing how = Landing::kNotStored;
};

inline constexpr Lands as_read(RecordMember m) { return {m, Landing::kAsRead}; }
inline constexpr Lands computed(RecordMember m) { return {m, Landing::kComputed}; }

// The member's name in the scenario file's layout; empty for kNone.
[[nodiscard]] constexpr std::string_view member_name(RecordMember m) {
  switch (m) {
    case RecordMember::kNone:
      return {};
    case RecordMember::kKind:
      return "kind";
    case RecordMember::kLong1:
      return "long1";
    case RecordMember::kLong2:
      return "long2";
    case RecordMember::kLong3:
      return "long3";
    case RecordMember::kLong4:
      return "long4";
    case RecordMember::kFlag0:
      return "flag0";
    case RecordMember::kFlag1:
      return "flag1";
    case RecordMember::kFlag2:
      return "flag2";
    case RecordMember::kFlag3:
      return "flag3";
    case RecordMember::kFlag4:
      return "flag4";
    case RecordMember::kNum1:
      return "num1";
    case RecordMember::kNum2:
      return "num2";
    case RecordMember::kNum3:
      return "num3";
    case RecordMember::kNum4:
      return "num4";
    case RecordMember::kNum5:
      return "num5";
    case RecordMember::kText:
      return "text";
  }
  return {};
}

// The numeric member's value; 0 for kNone and kText.
[[nodiscard]] int64_t member_value(const ScenarioRecord& r, RecordMember m);

// Stores a value into a numeric member, converted to the member's type as
// an assignment converts it (the low bytes). Nothing for kNone and kText.
void store_member(ScenarioRecord& r, RecordMember m, int64_t value);

}  // namespace scenario
