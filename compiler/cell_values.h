// How a track cell stores the values of the records that lay runs along
// the line: a gradient as its per mille plus 100 in a byte, a speed limit as
// its fifth rounded halves to even, an adhesion as its low 8 bits; and how
// a speed indicator board packs the two speeds of a rank. Each rule is
// written with its reading beside it: the readers lay the values with the
// first, and the authoring tool reads a cell back with the second (dumps,
// comparisons, plots, the report, decompiling).
#pragma once

#include <cstdint>
#include <optional>

#include "compiler/arith.h"
#include "compiler/route_model.h"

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

// The adhesion an adhesion byte reads as: the byte itself.
constexpr int32_t adhesion_of_byte(uint8_t byte) { return byte; }

// What the byte of a stretch field of a cell reads as: a speed limit in
// km/h, a gradient in per mille; an adhesion, a montagna type or an
// approach marker as it is stored.
constexpr int32_t stretch_value(uint8_t TrackCell::*field, uint8_t byte) {
  if (field == &TrackCell::speed) return speed_of_byte(byte);
  if (field == &TrackCell::gradient) return gradient_of_byte(byte);
  return adhesion_of_byte(byte);
}

// The value of one rank of a speed indicator board (value1 to value3 of its
// cell): the left speed × 20 plus a fifth of the right speed, rounded halves
// to even. The product is taken in 32-bit arithmetic, which wraps; the
// fifth is added as a real. Empty when the value does not fit a 16-bit
// integer (a run-time failure for the reader).
inline std::optional<int16_t> board_speed_value(int32_t left, int32_t right) {
  const int32_t product = low32(int64_t{left} * 20);
  return to_int16(static_cast<double>(right) / 5.0 + static_cast<double>(product));
}

// The right speed, in km/h, that the rank value of (left, right) keeps:
// what its fifth adds to the value, times 5; empty when either value does
// not fit a 16-bit integer.
inline std::optional<int32_t> board_right_speed_kept(int32_t left, int32_t right) {
  const auto with = board_speed_value(left, right), without = board_speed_value(left, 0);
  if (!with || !without) return std::nullopt;
  return (int32_t{*with} - *without) * 5;
}

// The left and right speeds, in km/h, of one rank of a speed indicator board.
struct BoardSpeeds {
  int32_t left = 0;
  int32_t right = 0;
  bool operator==(const BoardSpeeds&) const = default;
};

// The speeds a rank value reads as: its hundreds (rounded down) are the
// fifth of the left speed, what remains (0 to 99) the fifth of the right
// one. A right speed of 0 to 495 km/h, a multiple of 5, gives its fifth
// back unchanged; so the right speed is read in that range, and a negative
// value takes its sign on the left speed: -50 reads as -5 and 250. Every
// value reads as speeds that board_speed_value turns back into it.
constexpr BoardSpeeds board_speeds(int16_t value) {
  const int64_t hundreds = floor_div(value, 100);
  return {static_cast<int32_t>(hundreds * 5), static_cast<int32_t>((value - hundreds * 100) * 5)};
}

// A signal's value1 to value3: the left-hand value in the tens, the
// right-hand one in the units, wrapped to 16 bits.
constexpr int16_t signal_value(int32_t left, int32_t right) { return low16(int64_t{left} * 10 + right); }

// The two values a stored signal value reads as: its tens (rounded down) the
// left one, what remains (0 to 9) the right one; every value reads as
// values that signal_value turns back into it.
struct SignalValues {
  int64_t left = 0;
  int64_t right = 0;
};
constexpr SignalValues signal_values(int16_t value) {
  const int64_t tens = floor_div(value, 10);
  return {tens, value - tens * 10};
}

}  // namespace scenario
