// The six classes of a curve record, named by the digit of its keyword
// (curvad1 to curvad6, curvas1 to curvas6): how far the plan of the line
// turns per metre in a curve of each class, and the radius that turning
// draws. The line reader lays the plan with these rates; the authoring
// tool tells a curve's radius from here (explain, the format page, running
// times, lines imported from real data).
#pragma once

#include <optional>
#include <string_view>

namespace scenario {

struct CurveClass {
  int number;   // the digit of the keyword, 1 to 6
  double rate;  // the plan's turning rate: each metre's step is the last step turned by it (see PlanStep)
};

inline constexpr CurveClass kCurveClasses[] = {{1, 0.0001}, {2, 0.0002}, {3, 0.0004},
                                               {4, 0.001},  {5, 0.002},  {6, 0.003}};
inline constexpr int kFirstCurveClass = 1;
inline constexpr int kLastCurveClass = 6;

// The class of a curve keyword: the first of the digits 1 to 6 that it
// holds, tried in that order (so "curva61" is class 1); empty when it holds
// none.
[[nodiscard]] std::optional<int> curve_class(std::string_view keyword);

// The plan's turning rate of a class, 1 to 6; empty for any other number.
[[nodiscard]] std::optional<double> curve_class_rate(int number);

// The radius in metres a curve of the class draws: the radius of the
// circle through the first three points of the curve on a plan whose step
// is one metre. With the rate r the plan turns each step by atan(r) and
// lengthens it by the factor sqrt(1 + r²), so the circle's radius is
// sqrt((4 + r²)(1 + r²)) / 2r, all but 1/r: about 10000 m for class 1,
// 5000, 2500, 1000, 500 and 333 m for class 6. Empty for a number that is
// no class.
[[nodiscard]] std::optional<double> curve_class_radius(int number);

}  // namespace scenario
