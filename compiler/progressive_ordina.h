// progressive_ordina: puts the three kilometre references of scenario
// records 81 to 83 in descending order of their first value, and adds
// 100 m to the second value of every reference whose flag is 1.
#pragma once

#include <cstdint>

#include "compiler/arith.h"
#include "compiler/route_model.h"

namespace scenario {

// The second value a reference keeps for the value written, by its flag
// (the third value): 100 m more when the flag is 1, in 32-bit arithmetic,
// which wraps.
constexpr int32_t kept_kilometre(int32_t written, int32_t flag) {
  return flag == 1 ? low32(int64_t{written} + 100) : written;
}

// The value written that kept_kilometre turns into kept: 100 m less when
// the flag is 1, wrapping the same way.
constexpr int32_t written_kilometre(int32_t kept, int32_t flag) {
  return flag == 1 ? low32(int64_t{kept} - 100) : kept;
}

void progressive_ordina(ScenarioTable& table);

}  // namespace scenario
