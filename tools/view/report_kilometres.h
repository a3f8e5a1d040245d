// The kilometre posts of a line as the report draws them: from the start the
// posts count up from 0; from each kilometre reference of the scenario table
// (records 81 to 83, ordered by the compile) on, they count down from the
// reference's second value, which is the reading the main line's posts
// would give at position 0. This is the reading the driver's documents of
// the built-in line give (scenario/chainage.h).
#pragma once

#include <cstdint>
#include <vector>

#include "compiler/route_model.h"

namespace scenario::tool {

// A stretch of the line whose posts read reading_at_zero + direction * x at
// position x (metres), for from <= x < to.
struct KilometreStretch {
  int64_t from = 0;
  int64_t to = 0;
  int64_t reading_at_zero = 0;
  int direction = 1;  // 1 the posts count up, -1 they count down
};

// The stretches from 0 to extent, in order. Without any reference (all
// three records zero) one stretch counts up from 0: the posts are the
// metres themselves.
[[nodiscard]] std::vector<KilometreStretch> kilometre_stretches(const ScenarioTable& table, int64_t extent);

// True when the table holds at least one kilometre reference.
[[nodiscard]] bool has_kilometre_reference(const ScenarioTable& table);

// The reading at x by the stretches; x outside them reads as the nearest.
[[nodiscard]] int64_t kilometre_reading(const std::vector<KilometreStretch>& stretches, int64_t x);

}  // namespace scenario::tool
