/*
 * Compares two sets of compiled files and lists their Differences, then turns each into a line.
 * compare_sets first reports a file kind that only one set has, then compares the kinds both have:
 * scenario records field by field, track cells as objects per cell and stretches as runs, and the
 * plan as one summary of the metres that differ. describe and describe_unexplained read the
 * Difference fields to choose their wording, so the values "present" and empty strings set here
 * steer that wording.
 */
#include "tools/files/scenario_diff_compare.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "compiler/arith.h"
#include "compiler/cell_values.h"
#include "tools/diagnostics/diagnostics.h"
#include "output/field_meanings.h"

namespace scenario::tool {

namespace {


// The range ends at the start of the cell after last, so it covers the whole last cell: cells 3 to
// 5 span stretch_metres(3) to stretch_metres(6).
std::string cells_where(int64_t first, int64_t last) {
  const std::string metres =
      std::to_string(stretch_metres(first)) + "-" + std::to_string(stretch_metres(last + 1)) + " m";
  if (first == last) return metres + " (cell " + std::to_string(first) + ")";
  return metres + " (cells " + std::to_string(first) + "-" + std::to_string(last) + ")";
}

std::string cell_where(int64_t cell, uint8_t kind) {
  return "at " + std::to_string(object_position(cell, kind)) + " m (cell " + std::to_string(cell) + ")";
}

// Seconds as h:mm:ss with unpadded, unwrapped hours: 3725 gives "1:02:05", -3725 gives "-1:02:05",
// 90000 gives "25:00:00".
std::string time_of_day(int64_t seconds) {
  const int64_t s = seconds < 0 ? -seconds : seconds;
  const auto two = [](int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  return (seconds < 0 ? "-" : "") + std::to_string(s / 3600) + ":" + two(s % 3600 / 60) + ":" + two(s % 60);
}

// Texts are quoted and passed through shown_text; numbers are plain.
std::string shown(const std::variant<int64_t, std::string>& v) {
  if (const auto* n = std::get_if<int64_t>(&v)) return std::to_string(*n);
  return "\"" + shown_text(std::get<std::string>(v)) + "\"";
}

// ---- Scenario records ----------------------------------------------------

std::string record_subject(int index, const ScenarioRecord& r, RecordRole role) {
  // Stations are named by index and, when present, their text; other roles by index and role name.
  switch (role) {
    case RecordRole::kStation:
      return "station " + std::to_string(index) + (r.text.empty() ? "" : " " + shown_text(r.text));
    case RecordRole::kSignBoard:
      return "sign board text " + std::to_string(index);
    default:
      return "record " + std::to_string(index) + " (" + std::string(role_name(role)) + ")";
  }
}

void compare_records(const ScenarioTable& a, const ScenarioTable& b, std::vector<Difference>& out) {
  for (int i = 0; i < kScenarioRecords; ++i) {
    const ScenarioRecord& ra = a[static_cast<size_t>(i)];
    const ScenarioRecord& rb = b[static_cast<size_t>(i)];
    if (ra == rb) continue;
    const RecordRole role_a = record_role(i, ra);
    const RecordRole role_b = record_role(i, rb);
    Difference d;
    d.file = DiffFile::kScenario;
    // A change to or from cleared counts as the whole record added or removed; any other role
    // change falls through to the field comparison under b's role.
    if (role_a != role_b && (role_a == RecordRole::kCleared || role_b == RecordRole::kCleared)) {
      // A station or sign board that only one side has.
      const bool added = role_a == RecordRole::kCleared;
      d.subject = added ? record_subject(i, rb, role_b) : record_subject(i, ra, role_a);
      (added ? d.new_value : d.old_value) = "present";
      out.push_back(d);
      continue;
    }
    d.subject = record_subject(i, rb, role_b);
    const std::vector<NamedField> fa = record_fields(i, ra);
    const std::vector<NamedField> fb = record_fields(i, rb);
    // Fields are paired by position, up to the shorter list.
    for (size_t f = 0; f < fa.size() && f < fb.size(); ++f) {
      if (fa[f].value == fb[f].value) continue;
      Difference e = d;
      const std::string_view meaning = fb[f].meaning.empty() ? fa[f].meaning : fb[f].meaning;
      // The label is the meaning, from b or else from a, with the raw name in brackets, or the raw
      // name alone.
      e.field = meaning.empty() ? std::string(fb[f].name) : std::string(meaning) + " (" + std::string(fb[f].name) + ")";
      // A station's long4 is compared as a time of day read as seconds.
      if (role_b == RecordRole::kStation && fb[f].name == "long4") {
        e.field = "time of day";
        e.old_value = time_of_day(std::get<int64_t>(fa[f].value));
        e.new_value = time_of_day(std::get<int64_t>(fb[f].value));
      } else {
        e.old_value = shown(fa[f].value);
        e.new_value = shown(fb[f].value);
      }
      out.push_back(e);
    }
  }
}

// ---- Track cells ---------------------------------------------------------

bool same_object(const TrackCell& a, const TrackCell& b) {
  // Only object fields are compared, so a stretch change never shows as an object change.
  return a.kind == b.kind && a.value1 == b.value1 && a.value2 == b.value2 && a.value3 == b.value3 &&
         a.value4 == b.value4 && a.timer == b.timer;
}

bool no_object(const TrackCell& c) {
  return c.kind == 0 && c.value1 == 0 && c.value2 == 0 && c.value3 == 0 && c.value4 == 0 && c.timer == 0;
}

// The object fields of a cell, as "value1 42 (s1*10+d1), ...".
std::string object_values(const TrackCell& c) {
  std::string out;
  const std::vector<NamedField> fields = cell_fields(c);
  // kind, value1 to value4 and timer come first.
  for (size_t i = 1; i < 6 && i < fields.size(); ++i) {
    const int64_t v = std::get<int64_t>(fields[i].value);
    if (v == 0) continue;
    if (!out.empty()) out += ", ";
    out += std::string(fields[i].meaning.empty() ? fields[i].name : fields[i].meaning) + " " + std::to_string(v);
  }
  std::string name(cell_kind_name(c.kind));
  if (name == cell_kind_name(0xFF)) name += " kind " + std::to_string(c.kind);  // a kind the format does not have
  return out.empty() ? name : name + " (" + out + ")";
}

void compare_objects(const TrackGrid& a, const TrackGrid& b, size_t n, std::vector<Difference>& out) {
  for (size_t i = 0; i < n; ++i) {
    const TrackCell& ca = a[i];
    const TrackCell& cb = b[i];
    if (same_object(ca, cb)) continue;
    const auto cell = static_cast<int64_t>(i);
    Difference d;
    d.file = DiffFile::kTrack;
    d.first_cell = d.last_cell = cell;
    // An object that appears, disappears or changes kind is reported whole; objects of the same
    // kind are compared field by field below.
    if (no_object(ca) || no_object(cb) || ca.kind != cb.kind) {
      // The cell shown is the side that has an object, b's when both do.
      const TrackCell& shown_cell = no_object(cb) ? ca : cb;
      d.subject = std::string(cell_kind_name(shown_cell.kind));
      d.where = cell_where(cell, shown_cell.kind);
      d.metre = object_position(cell, shown_cell.kind);
      if (no_object(ca)) {
        d.new_value = object_values(cb);
      } else if (no_object(cb)) {
        d.old_value = object_values(ca);
      } else {
        // With two kinds the position is the cell's stretch metre, as the two kinds may place
        // their objects differently.
        d.subject = "cell " + std::to_string(cell);
        d.where = "at " + std::to_string(stretch_metres(cell)) + " m";
        d.field = "object";
        d.old_value = object_values(ca);
        d.new_value = object_values(cb);
      }
      out.push_back(d);
      continue;
    }
    d.subject = std::string(cell_kind_name(cb.kind));
    d.where = cell_where(cell, cb.kind);
    d.metre = object_position(cell, cb.kind);
    const std::vector<NamedField> fa = cell_fields(ca);
    const std::vector<NamedField> fb = cell_fields(cb);
    // Fields 1 to 5 are the same object fields object_values prints.
    for (size_t f = 1; f < 6; ++f) {
      if (fa[f].value == fb[f].value) continue;
      Difference e = d;
      e.field = fb[f].meaning.empty() ? std::string(fb[f].name) : std::string(fb[f].meaning);
      e.old_value = shown(fa[f].value);
      e.new_value = shown(fb[f].value);
      out.push_back(e);
    }
  }
}

// A value that holds over a stretch, as a person reads it.
struct Stretch {
  uint8_t TrackCell::*field;
  const char* name;
  const char* unit;
};
constexpr Stretch kStretches[] = {
    {&TrackCell::gradient, "gradient", "per mille"},
    {&TrackCell::speed, "speed limit", "km/h"},
    {&TrackCell::adhesion, "adhesion", ""},
    {&TrackCell::montagna, "montagna type", ""},
    {&TrackCell::approach, "approach marker", ""},
};

// A run goes on while both sides keep the same pair of values, so it breaks when either changes.
// Example: gradient 5, 5, 5 against 7, 7, 8 gives cells 0-1 as 5 to 7 and cell 2 as 5 to 8.
void compare_stretches(const TrackGrid& a, const TrackGrid& b, size_t n, std::vector<Difference>& out) {
  for (const Stretch& s : kStretches) {
    for (size_t i = 0; i < n;) {
      const uint8_t va = a[i].*s.field;
      const uint8_t vb = b[i].*s.field;
      if (va == vb) {
        ++i;
        continue;
      }
      size_t e = i;
      while (e + 1 < n && a[e + 1].*s.field == va && b[e + 1].*s.field == vb) ++e;
      Difference d;
      d.file = DiffFile::kTrack;
      d.subject = s.name;
      d.where = cells_where(static_cast<int64_t>(i), static_cast<int64_t>(e));
      d.old_value = std::to_string(stretch_value(s.field, va));
      d.new_value = std::to_string(stretch_value(s.field, vb));
      d.unit = s.unit;
      d.metre = stretch_metres(static_cast<int64_t>(i));
      d.first_cell = static_cast<int64_t>(i);
      d.last_cell = static_cast<int64_t>(e);
      out.push_back(d);
      i = e + 1;
    }
  }
}

// A size difference is reported once, then only the cells both grids have are compared.
void compare_grids(const TrackGrid& a, const TrackGrid& b, std::vector<Difference>& out) {
  if (a.size() != b.size()) {
    Difference d;
    d.file = DiffFile::kTrack;
    d.subject = "track grid";
    d.field = "cells";
    d.old_value = std::to_string(a.size());
    d.new_value = std::to_string(b.size());
    out.push_back(d);
  }
  const size_t n = std::min(a.size(), b.size());
  compare_objects(a, b, n, out);
  compare_stretches(a, b, n, out);
}

// ---- The plan ------------------------------------------------------------

bool same_element(ProfileType ta, double va, ProfileType tb, double vb) {
  // A bitwise match: the same NaN bits are equal, and 0.0 differs from -0.0.
  return ta == tb && std::memcmp(&va, &vb, sizeof va) == 0;
}

std::string metres_text(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6g m", v);
  return buf;
}

void compare_plans(const LineProfile& a, const LineProfile& b, std::vector<Difference>& out) {
  Difference d;
  d.file = DiffFile::kProfile;
  d.subject = "plan";
  if (a.last() != b.last()) {
    Difference e = d;
    e.field = "points";
    e.old_value = std::to_string(int64_t{a.last()} + 1);
    e.new_value = std::to_string(int64_t{b.last()} + 1);
    out.push_back(e);
  }
  const int32_t last = std::min(a.last(), b.last());
  const std::vector<double>&ax = a.values(0), &ay = a.values(1), &bx = b.values(0), &by = b.values(1);
  const std::vector<ProfileType>&tax = a.types(0), &tay = a.types(1), &tbx = b.types(0), &tby = b.types(1);
  int64_t first = -1, final = -1, count = 0;
  double largest = 0.0;
  for (int32_t m = 0; m <= last; ++m) {
    const auto i = static_cast<size_t>(m);
    if (same_element(tax[i], ax[i], tbx[i], bx[i]) && same_element(tay[i], ay[i], tby[i], by[i])) continue;
    if (first < 0) first = m;
    final = m;
    ++count;
    const double dist = std::hypot(ax[i] - bx[i], ay[i] - by[i]);
    // Once the largest distance is NaN it stays NaN, because every comparison with NaN is false,
    // and the result reads "not a number".
    if (dist > largest || std::isnan(dist)) largest = dist;
  }
  // Equal plans add nothing beyond a points difference.
  if (first < 0) return;
  d.where = "metres " + std::to_string(first) + "-" + std::to_string(final) + " (" + std::to_string(count) +
            " points differ)";
  d.field = "largest distance between the two plans";
  // Only new_value is set, so describe prints the field followed by the distance, without an
  // arrow.
  d.new_value = std::isnan(largest) ? std::string("not a number") : metres_text(largest);
  d.metre = first;
  d.first_cell = first;
  d.last_cell = final;
  out.push_back(d);
}

void presence(DiffFile file, bool a, bool b, std::vector<Difference>& out) {
  if (a == b) return;
  Difference d;
  d.file = file;
  d.subject = std::string(diff_file_name(file));
  (a ? d.old_value : d.new_value) = "present";
  out.push_back(d);
}

}  // namespace

std::string_view diff_file_name(DiffFile f) {
  switch (f) {
    case DiffFile::kScenario:
      return "scenario file";
    case DiffFile::kTrack:
      return "track file";
    case DiffFile::kProfile:
      return "line profile file";
  }
  return "file";
}

// Differences come out in the order scenario file, track file, line profile file.
std::vector<Difference> compare_sets(const ScenarioSet& a, const ScenarioSet& b) {
  std::vector<Difference> out;
  presence(DiffFile::kScenario, a.table.has_value(), b.table.has_value(), out);
  if (a.table && b.table) compare_records(*a.table, *b.table, out);
  presence(DiffFile::kTrack, a.grid.has_value(), b.grid.has_value(), out);
  if (a.grid && b.grid) compare_grids(*a.grid, *b.grid, out);
  presence(DiffFile::kProfile, a.plan.has_value(), b.plan.has_value(), out);
  if (a.plan && b.plan) compare_plans(*a.plan, *b.plan, out);
  return out;
}

namespace {

std::string head(const Difference& d) { return d.where.empty() ? d.subject : d.subject + " " + d.where; }
std::string with_unit(const std::string& v, const Difference& d) {
  // The unit is added only to a value that is not empty.
  return d.unit.empty() || v.empty() ? v : v + " " + d.unit;
}

}  // namespace

// said overrides everything. With no field and both values, as for a stretch, this gives for
// example "speed limit ...: 60 -> 80 km/h"; with no field and one value it is added or removed,
// its value shown unless it is "present".
std::string describe(const Difference& d) {
  if (!d.said.empty()) return d.said;
  if (d.field.empty() && !d.old_value.empty() && !d.new_value.empty())
    return head(d) + ": " + d.old_value + " -> " + with_unit(d.new_value, d);
  if (d.field.empty()) {
    if (d.old_value.empty()) return head(d) + " added" + (d.new_value == "present" ? "" : ": " + d.new_value);
    return head(d) + " removed" + (d.old_value == "present" ? "" : ": " + d.old_value);
  }
  if (d.old_value.empty()) return head(d) + ": " + d.field + " " + d.new_value;
  return head(d) + ": " + d.field + " " + d.old_value + " -> " + with_unit(d.new_value, d);
}

// old_value is what the file holds and new_value what the sources give; an empty side reads
// "nothing".
std::string describe_unexplained(const Difference& d) {
  const auto side = [](const std::string& v) { return v.empty() ? std::string("nothing") : v; };
  if (d.field.empty())
    return head(d) + ": the file holds " + side(with_unit(d.old_value, d)) + ", the sources give " +
           side(with_unit(d.new_value, d));
  if (d.old_value.empty()) return head(d) + ": " + d.field + " " + d.new_value;
  return head(d) + ": " + d.field + ": the file holds " + with_unit(d.old_value, d) + ", the sources give " +
         with_unit(d.new_value, d);
}

}  // namespace scenario::tool
