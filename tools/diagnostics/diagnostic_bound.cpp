/*
 * Keeps, for each of three groups (the line file, the train file, and diagnostics of no file), at
 * most per_file_ diagnostics that come first in listing order, and counts the rest. Each group's
 * kept entries form a max-heap under listed_before, so its top is the one listed last, which a
 * newcomer listed earlier evicts. take sorts each heap, adds a summary for the counted ones, and
 * clears the groups for further use.
 */
#include "tools/diagnostics/diagnostic_bound.h"

#include <algorithm>
#include <limits>

namespace scenario::tool {

DiagnosticBound::DiagnosticBound(std::string line_file, std::string train_file, size_t per_file) : per_file_(per_file) {
  groups_[0].file = std::move(line_file);
  groups_[1].file = std::move(train_file);
}

size_t DiagnosticBound::group_of(const Diagnostic& d) const {
  if (d.file.empty()) return 2;
  // Any file other than the line file falls in the train group.
  return d.file == groups_[0].file ? 0 : 1;
}

bool DiagnosticBound::listed_before(const Kept& a, const Kept& b) {
  if (a.line != b.line) return a.line < b.line;
  if (a.column != b.column) return a.column < b.column;
  // found is unique for each diagnostic, so no two kept entries compare equal and the listing
  // order is strict.
  return a.found < b.found;
}

void DiagnosticBound::count(Group& g, const Diagnostic& d) {
  // A summary diagnostic brings in all the counts it stands for, by code too, instead of counting
  // as one.
  if (d.stands_for_more()) {
    g.more_errors += d.more_errors;
    g.more_warnings += d.more_warnings;
    for (const auto& [code, n] : d.more_by_code) {
      g.more_by_code[code].errors += n.errors;
      g.more_by_code[code].warnings += n.warnings;
    }
  } else {
    (d.severity == Severity::kError ? g.more_errors : g.more_warnings) += 1;
    if (d.code) (d.severity == Severity::kError ? g.more_by_code[*d.code].errors : g.more_by_code[*d.code].warnings) += 1;
  }
}

void DiagnosticBound::add(Diagnostic d) {
  Group& g = groups_[group_of(d)];
  // A diagnostic of no line comes after every line of its file.
  Kept k{d.line > 0 ? d.line : std::numeric_limits<int>::max(), d.column, found_++, std::move(d)};
  if (g.kept.size() < per_file_) {
    g.kept.push_back(std::move(k));
    std::push_heap(g.kept.begin(), g.kept.end(), listed_before);
    return;
  }
  // With a bound of 0 nothing is kept and every diagnostic is only counted.
  if (per_file_ == 0 || !listed_before(k, g.kept.front())) {
    count(g, k.d);
    return;
  }
  // It is listed before the last one kept, which makes room for it.
  std::pop_heap(g.kept.begin(), g.kept.end(), listed_before);
  count(g, g.kept.back().d);
  g.kept.back() = std::move(k);
  std::push_heap(g.kept.begin(), g.kept.end(), listed_before);
}

std::vector<Diagnostic> DiagnosticBound::take() {
  std::vector<Diagnostic> out;
  for (Group& g : groups_) {
    std::sort_heap(g.kept.begin(), g.kept.end(), listed_before);
    for (Kept& k : g.kept) out.push_back(std::move(k.d));
    if (g.more_errors + g.more_warnings > 0) {
      out.push_back(more_problems(g.file, g.more_errors, g.more_warnings));
      out.back().more_by_code = std::move(g.more_by_code);
    }
    // The file name stays, so later diagnostics still find their group.
    g = Group{g.file, {}, 0, 0, {}};
  }
  return out;
}

}  // namespace scenario::tool
