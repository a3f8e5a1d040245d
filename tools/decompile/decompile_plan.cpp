#include "tools/decompile/decompile_plan.h"

#include <array>
#include <cstring>

#include "compiler/line_geometry.h"

namespace scenario::tool::decompile {

namespace {

// A curve class and side, by its keyword, and the rate the compiler gives it.
struct Rate {
  std::string keyword;
  double rate = 0.0;
};

// The twelve curve keywords with their rates, taken from the compiler's own
// reading of each keyword; the straight comes first.
std::vector<Rate> rates() {
  std::vector<Rate> out{{"", 0.0}};
  for (const char side : {'d', 's'})
    for (char digit = '1'; digit <= '6'; ++digit) {
      std::string keyword = std::string("curva") + side + digit;
      if (const std::optional<double> r = curve_rate(keyword)) out.push_back({keyword, *r});
    }
  return out;
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

RecoveredPlan recover_curves(const LineProfile& plan) {
  RecoveredPlan out;
  const int32_t last = plan.last() - 2;  // the last metre the plan lays
  if (last < 2) return out;
  const std::vector<Rate> table = rates();
  const std::vector<double>& x = plan.values(0);
  const std::vector<double>& y = plan.values(1);

  size_t current = 0;  // the rate of the metre before, tried first
  int32_t run_start = 2;
  const auto close_run = [&](int32_t end) {
    // Metres run_start to end were turned by the current rate.
    if (table[current].rate == 0.0 || end < run_start) return;
    int32_t first = run_start;
    int32_t to = std::min<int32_t>(end, static_cast<int32_t>(kPlanLimit) - 1);
    if (to < first) return;
    out.curves.push_back({table[current].keyword, first - 1, to - first + 1});
  };

  for (int32_t m = 2; m <= last; ++m) {
    const auto i = static_cast<size_t>(m);
    const auto explains = [&](size_t k) {
      PlanStep s{x[i - 2], y[i - 2], x[i - 1], y[i - 1]};
      s.advance(table[k].rate);
      return same_bits(s.x1, x[i]) && same_bits(s.y1, y[i]);
    };
    size_t found = current;
    if (!explains(current)) {
      found = table.size();
      for (size_t k = 0; k < table.size() && found == table.size(); ++k)
        if (k != current && explains(k)) found = k;
      if (found == table.size()) {
        // No rate gives this point: it is counted, and the run goes on.
        ++out.unexplained_metres;
        if (!out.first_unexplained) out.first_unexplained = m;
        found = current;
      }
    }
    if (found != current) {
      close_run(m - 1);
      current = found;
      run_start = m;
    }
  }
  close_run(last);
  return out;
}

}  // namespace scenario::tool::decompile
