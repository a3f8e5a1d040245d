#include "tools/decompile/decompile_curve_diff.h"

#include <algorithm>
#include <optional>
#include <string>

#include "compiler/line_geometry.h"
#include "tools/decompile/decompile_plan.h"

namespace scenario::tool::decompile {

namespace {

// A recovered curve in the author's words: its class digit and its side.
struct Curve {
  int32_t start = 0;
  int32_t length = 0;
  int klass = 0;
  bool right = false;
};

std::optional<std::vector<Curve>> curves_of(const LineProfile& plan) {
  const RecoveredPlan recovered = recover_curves(plan);
  if (recovered.unexplained_metres > 0) return std::nullopt;
  std::vector<Curve> out;
  for (const CurveRecord& c : recovered.curves) {
    const std::optional<double> rate = curve_rate(c.keyword);
    const size_t digit = c.keyword.find_first_of("123456");
    if (!rate || digit == std::string::npos) return std::nullopt;
    out.push_back({c.start, c.length, c.keyword[digit] - '0', *rate > 0});
  }
  return out;
}

std::string side(const Curve& c) { return c.right ? "right" : "left"; }
std::string klass(const Curve& c) { return "class " + std::to_string(c.klass); }
std::string whole(const Curve& c) { return klass(c) + ", " + side(c) + ", " + std::to_string(c.length) + " m"; }

Difference curve_difference(const Curve& c) {
  Difference d;
  d.file = DiffFile::kProfile;
  d.subject = "curve";
  d.where = "at " + std::to_string(c.start) + " m";
  d.metre = c.start;
  d.first_cell = c.start;
  d.last_cell = int64_t{c.start} + c.length;
  return d;
}

// The curves that differ, by their start: the same start with another
// class, side or length, or a curve at a start the other plan lacks.
std::vector<Difference> curves_that_differ(const std::vector<Curve>& a, const std::vector<Curve>& b) {
  std::vector<Difference> out;
  size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    if (j == b.size() || (i < a.size() && a[i].start < b[j].start)) {
      Difference d = curve_difference(a[i]);
      d.old_value = whole(a[i]);
      d.said = "curve removed " + d.where + ": " + d.old_value;
      out.push_back(d);
      ++i;
    } else if (i == a.size() || b[j].start < a[i].start) {
      Difference d = curve_difference(b[j]);
      d.new_value = whole(b[j]);
      d.said = "curve added " + d.where + ": " + d.new_value;
      out.push_back(d);
      ++j;
    } else {
      const Curve &was = a[i++], &is = b[j++];
      if (was.klass != is.klass || was.right != is.right) {
        Difference d = curve_difference(is);
        // The side is said once when it stays.
        d.old_value = was.right == is.right ? klass(was) : klass(was) + ", " + side(was);
        d.new_value = klass(is) + ", " + side(is);
        out.push_back(d);
      }
      if (was.length != is.length) {
        Difference d = curve_difference(is);
        d.field = "length";
        d.old_value = std::to_string(was.length);
        d.new_value = std::to_string(is.length);
        d.unit = "m";
        out.push_back(d);
      }
    }
  }
  return out;
}

// The line of compare_sets that gives the metres where the plans differ.
bool plan_metres(const Difference& d) { return d.file == DiffFile::kProfile && d.subject == "plan" && !d.where.empty(); }

}  // namespace

std::vector<Difference> compare_sets_with_curves(const ScenarioSet& a, const ScenarioSet& b) {
  std::vector<Difference> diffs = compare_sets(a, b);
  const auto metres = std::find_if(diffs.begin(), diffs.end(), plan_metres);
  if (metres == diffs.end() || !a.plan || !b.plan) return diffs;
  const std::optional<std::vector<Curve>> was = curves_of(*a.plan);
  const std::optional<std::vector<Curve>> is = curves_of(*b.plan);
  if (!was || !is) return diffs;
  std::vector<Difference> curves = curves_that_differ(*was, *is);
  // Both plans laid by their curves alone from the same first metres: a
  // point differs only from the first curve that differs on.
  if (curves.empty() || *curves.front().metre > *metres->metre) return diffs;
  const auto at = diffs.erase(metres);
  diffs.insert(at, curves.begin(), curves.end());
  return diffs;
}

}  // namespace scenario::tool::decompile
