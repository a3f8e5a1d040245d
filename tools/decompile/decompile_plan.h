// The curves of the line recovered from its plan. Every metre of the plan
// from 2 on is the metre before it plus the last step, straight or turned by
// the rate of one curve class and side; the metre is explained by replaying
// that arithmetic (the compiler's own plan step) for each rate and keeping
// the one that gives exactly the stored point. Runs of turned metres are the
// curves.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compiler/line_profile.h"

namespace scenario::tool::decompile {

// A curve record: its keyword ("curvad3", "curvas1", ...), start and length.
struct CurveRecord {
  std::string keyword;
  int32_t start = 0;
  int32_t length = 0;
};

struct RecoveredPlan {
  std::vector<CurveRecord> curves;
  // The metres whose point no rate gives from the two points before them.
  int64_t unexplained_metres = 0;
  std::optional<int32_t> first_unexplained;
};

// The curves of a plan whose last metre is profile_end. Metres past the
// plan's reach for curves (1000000) are not turned by any record.
[[nodiscard]] RecoveredPlan recover_curves(const LineProfile& plan);

}  // namespace scenario::tool::decompile
