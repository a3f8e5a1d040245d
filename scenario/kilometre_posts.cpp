/*
 * Turns up to three kilometre-reference records of a scenario table into stretches of position. In
 * each stretch the post reading is linear in x, and readings are looked up from those stretches. A
 * record counts as a reference when either of its values is nonzero; the references are ordered by
 * position, and each one starts a stretch that counts down from its second value.
 */
#include "scenario/kilometre_posts.h"

#include <algorithm>
#include <iterator>

namespace scenario {

namespace {

bool is_reference(const ScenarioRecord& r) { return r.long1 != 0 || r.long2 != 0; }

constexpr int kReferenceRecords[] = {record::kKilometreThree, record::kKilometreTwo, record::kKilometreOne};

}  // namespace

bool has_kilometre_reference(const ScenarioTable& table) {
  return std::any_of(std::begin(kReferenceRecords), std::end(kReferenceRecords),
                     [&](int k) { return is_reference(table[static_cast<size_t>(k)]); });
}

std::vector<KilometreStretch> kilometre_stretches(const ScenarioTable& table, int64_t extent) {
  std::vector<const ScenarioRecord*> refs;
  for (int k : kReferenceRecords)
    if (is_reference(table[static_cast<size_t>(k)])) refs.push_back(&table[static_cast<size_t>(k)]);
  // The sort is stable, so among references at the same position the last of kReferenceRecords,
  // record one, is the one that is kept.
  std::stable_sort(refs.begin(), refs.end(),
                   [](const ScenarioRecord* a, const ScenarioRecord* b) { return a->long1 < b->long1; });
  std::vector<KilometreStretch> out;
  KilometreStretch current{0, extent, 0, 1};
  for (const ScenarioRecord* r : refs) {
    const int64_t at = std::clamp<int64_t>(r->long1, 0, extent);
    // A reference at 0, or at the same clamped position as the one before, replaces the open
    // stretch rather than adding an empty one. Example: with extent 10000 and a reference at 4000
    // reading 50000, the stretches are [0,4000) counting up and [4000,10000) counting down, so
    // x=5000 reads 45000.
    if (at > current.from) {
      current.to = at;
      out.push_back(current);
    }
    current = {at, extent, r->long2, -1};
  }
  current.to = std::max(extent, current.from);
  out.push_back(current);
  return out;
}

const KilometreStretch& kilometre_stretch_at(const std::vector<KilometreStretch>& stretches, int64_t x) {
  // Starting at the front makes an x before every stretch take the first one, and the loop keeps
  // the last stretch whose start is at or below x.
  const KilometreStretch* s = &stretches.front();
  for (const KilometreStretch& t : stretches)
    if (x >= t.from) s = &t;
  return *s;
}

int64_t kilometre_reading(const std::vector<KilometreStretch>& stretches, int64_t x) {
  if (stretches.empty()) return x;
  const KilometreStretch& s = kilometre_stretch_at(stretches, x);
  return s.reading_at_zero + s.direction * x;
}

}  // namespace scenario
