// The kilometre posts of a line, from the kilometre references of its
// scenario table (records 81 to 83, ordered by the compile): from the start
// the posts count up from 0; from each reference's position on they count
// down from the reference's second value, which is the reading the main
// line's posts would give at position 0. The driver's documents of the
// built-in line (scenario/chainage.h) and the report both read the posts
// this way.
#pragma once

#include <cstdint>
#include <vector>

#include "compiler/route_model.h"

namespace scenario {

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

// The stretch that holds at x; x outside them takes the nearest. The
// stretches are not empty.
[[nodiscard]] const KilometreStretch& kilometre_stretch_at(const std::vector<KilometreStretch>& stretches, int64_t x);

// The reading at x by the stretches; x outside them reads as the nearest,
// and without stretches the reading is x.
[[nodiscard]] int64_t kilometre_reading(const std::vector<KilometreStretch>& stretches, int64_t x);

}  // namespace scenario
