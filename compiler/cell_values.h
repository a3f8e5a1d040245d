// How a track cell stores the values of the records that lay runs along
// the line: a gradient as its per mille plus 100 in a byte, a speed limit as
// its fifth rounded halves to even, an adhesion as its low 8 bits. The
// readers lay them with these rules and the authoring tool tells an author
// what a cell keeps of a value.
#pragma once

#include <cstdint>
#include <optional>

#include "compiler/arith.h"

namespace scenario {

// The gradient byte of a cell for a gradient in per mille: values outside
// -100 to 155 wrap.
constexpr uint8_t gradient_byte(int64_t per_mille) { return low8(per_mille + 100); }

// The per mille a gradient byte reads as.
constexpr int32_t gradient_of_byte(uint8_t byte) { return int32_t{byte} - 100; }

// The speed byte of a cell for a limit in km/h: its fifth, rounded halves to
// even; empty when that lies outside a byte (a run-time failure for the
// reader).
inline std::optional<uint8_t> speed_byte(int32_t kmh) { return to_uint8(static_cast<double>(kmh) / 5.0); }

// The km/h a speed byte reads as.
constexpr int32_t speed_of_byte(uint8_t byte) { return int32_t{byte} * 5; }

// The adhesion byte of a cell: the value's low 8 bits, unscaled.
constexpr uint8_t adhesion_byte(int64_t value) { return low8(value); }

}  // namespace scenario
