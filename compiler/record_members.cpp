/*
 * Maps each RecordMember to the matching member of a ScenarioRecord, so that reading and writing
 * by member name share one switch. with_member works on const and non-const records alike.
 * member_value copies the chosen member into an int64_t, and store_member narrows an int64_t into
 * it. kNone and kText select nothing, so a read gives 0 and a write changes nothing.
 */
#include "compiler/record_members.h"

#include <type_traits>

namespace scenario {

namespace {

// Calls use with the numeric member, or not at all.
template <class Use>
void with_member(auto& r, RecordMember m, Use&& use) {
  switch (m) {
    case RecordMember::kKind:
      use(r.kind);
      break;
    case RecordMember::kLong1:
      use(r.long1);
      break;
    case RecordMember::kLong2:
      use(r.long2);
      break;
    case RecordMember::kLong3:
      use(r.long3);
      break;
    case RecordMember::kLong4:
      use(r.long4);
      break;
    case RecordMember::kFlag0:
      use(r.flag0);
      break;
    case RecordMember::kFlag1:
      use(r.flag1);
      break;
    case RecordMember::kFlag2:
      use(r.flag2);
      break;
    case RecordMember::kFlag3:
      use(r.flag3);
      break;
    case RecordMember::kFlag4:
      use(r.flag4);
      break;
    case RecordMember::kNum1:
      use(r.num1);
      break;
    case RecordMember::kNum2:
      use(r.num2);
      break;
    case RecordMember::kNum3:
      use(r.num3);
      break;
    case RecordMember::kNum4:
      use(r.num4);
      break;
    case RecordMember::kNum5:
      use(r.num5);
      break;
    case RecordMember::kNone:
    case RecordMember::kText:
      break;
  }
}

}  // namespace

int64_t member_value(const ScenarioRecord& r, RecordMember m) {
  int64_t v = 0;
  // v starts at 0, which is what kNone and kText return; every numeric member widens into int64_t
  // without loss.
  with_member(r, m, [&v](const auto& member) { v = member; });
  return v;
}

void store_member(ScenarioRecord& r, RecordMember m, int64_t value) {
  // The conversion is to the member's own type and keeps the low bytes: 300 stored into a uint8_t
  // flag becomes 44, and 70000 stored into an int16_t num becomes 4464.
  with_member(r, m, [value](auto& member) { member = static_cast<std::remove_reference_t<decltype(member)>>(value); });
}

}  // namespace scenario
