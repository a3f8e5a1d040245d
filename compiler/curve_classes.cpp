/*
 * Looks up the curve classes of kCurveClasses, by the digit a keyword holds or by number, and
 * derives each class's radius from its turning rate.
 */
#include "compiler/curve_classes.h"

#include <cmath>

namespace scenario {

std::optional<int> curve_class(std::string_view keyword) {
  for (const CurveClass& c : kCurveClasses)
    if (keyword.find(static_cast<char>('0' + c.number)) != std::string_view::npos) return c.number;
  return std::nullopt;
}

std::optional<double> curve_class_rate(int number) {
  for (const CurveClass& c : kCurveClasses)
    if (c.number == number) return c.rate;
  return std::nullopt;
}

std::optional<double> curve_class_radius(int number) {
  const std::optional<double> r = curve_class_rate(number);
  if (!r) return std::nullopt;
  // Only a listed class reaches this line, and every listed rate is positive, so the division
  // never divides by zero. For class 1, r = 0.0001 gives sqrt(4.00000001 × 1.00000001) / 0.0002,
  // about 10000 m.
  return std::sqrt((4.0 + *r * *r) * (1.0 + *r * *r)) / (2.0 * *r);
}

}  // namespace scenario
