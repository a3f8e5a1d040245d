/*
 * Turns decoded scenario, track and line profile files into aligned text for people or JSON lines
 * for programs. Each dump function writes a header first, then one entry per record, set cell or
 * plan point, and, for scenario and track files, the checks last. Scenario and track JSON objects
 * go through line(), which escapes DEL and the C1 controls that the serializer leaves as they are.
 * Profile points are built as JSON text by hand, since they hold only numbers and fixed type
 * names. Text mode folds repeats into runs: blank records, stretches of equal value and metres of
 * equal element types.
 */
#include "tools/files/dump_writer.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "compiler/cell_values.h"
#include "scenario/cp1252.h"
#include "tools/diagnostics/diagnostics.h"
#include "output/field_meanings.h"
#include "output/final_checks.h"

namespace scenario::tool {

namespace {

using json = nlohmann::ordered_json;

// The shortest text that reads back as the same double.
std::string real(double v) {
  char buf[32];
  // With no format argument, to_chars writes the shortest form that parses back to v; r.ptr is one
  // past its last character.
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// A text of the file in quotes, as the diagnostics show an author's text:
// whole, its control bytes as \xNN, so none of them reaches the terminal.
std::string quoted(const std::string& cp1252) {
  std::string out = "\"";
  out += shown_text(cp1252);
  out += '"';
  return out;
}

// One JSON line. The texts are whole; the serializer escapes the control
// characters below 20 hex, and this escapes the rest that a terminal may act
// on: DEL and the C1 controls (the five bytes Windows-1252 leaves undefined
// arrive as U+0081, U+008D, U+008F, U+0090 and U+009D). The JSON reads back
// as the same text.
void line(std::string& out, const json& j) {
  // A compact dump on one line with ensure_ascii off, so non-ASCII text stays as UTF-8 bytes and
  // the loop below must find the C1 controls in their two-byte form; invalid UTF-8 is replaced
  // rather than thrown.
  const std::string dumped = j.dump(-1, ' ', false, json::error_handler_t::replace);
  out.reserve(out.size() + dumped.size() + 1);
  for (size_t i = 0; i < dumped.size(); ++i) {
    const auto b = static_cast<unsigned char>(dumped[i]);
    // At the end next is 0, so a lone trailing 0xC2 is copied unchanged.
    const auto next = i + 1 < dumped.size() ? static_cast<unsigned char>(dumped[i + 1]) : 0;
    if (b == 0x7F || (b == 0xC2 && next >= 0x80 && next < 0xA0)) {
      // For C2 xx in this range the second byte equals the code point, so it is the value to write
      // in hex.
      const unsigned code = b == 0x7F ? b : next;
      constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[code >> 4];
      out += kHex[code & 0xF];
      // Steps over the second byte, which the escape already stands for.
      if (b == 0xC2) ++i;
      continue;
    }
    out += dumped[i];
  }
  out += '\n';
}

// The note key appears only when the reader set a note.
json header_json(const DumpHeader& h, const char* type) {
  json j;
  j["file"] = h.file;
  j["type"] = type;
  j["bytes"] = h.bytes;
  if (!h.note.empty()) j["note"] = h.note;
  return j;
}

void header_text(std::string& out, const DumpHeader& h, const std::string& summary) {
  // Only the file name goes through shown_text as a command-line text; the summary arrives already
  // made.
  out += shown_text(h.file, ShownAs::kCommandLine) + ": " + summary + ", " + std::to_string(h.bytes) + " bytes\n";
  if (!h.note.empty()) out += "note: " + h.note + "\n";
}

// JSON gives each check as an object whose expected is null when it cannot be checked; text gives
// the found value followed by "as expected", the mismatch with the expected value, or the note
// saying why it was not checked.
void checks_out(std::string& out, const std::vector<FileCheck>& checks, bool json_lines) {
  for (const auto& c : checks) {
    if (json_lines) {
      json j;
      j["check"] = c.what;
      // The key is always written, null rather than absent, so readers of the lines see the same
      // keys on every check.
      j["expected"] = c.expected ? json(*c.expected) : json(nullptr);
      j["found"] = c.found;
      j["ok"] = c.ok();
      if (!c.note.empty()) j["note"] = c.note;
      line(out, j);
      continue;
    }
    out += "check " + c.what + ": " + std::to_string(c.found);
    if (c.expected) {
      out += c.ok() ? ", as expected\n" : ", MISMATCH: expected " + std::to_string(*c.expected) + "\n";
    } else {
      out += ", " + c.note + "\n";
    }
  }
}

// Texts are stored in Windows-1252 and converted to UTF-8 for JSON; numbers stay int64.
json field_value(const NamedField& f) {
  if (const auto* s = std::get_if<std::string>(&f.value)) return cp1252_to_utf8(*s);
  return std::get<int64_t>(f.value);
}

std::string field_text(const NamedField& f) {
  if (const auto* s = std::get_if<std::string>(&f.value)) return quoted(*s);
  return std::to_string(std::get<int64_t>(f.value));
}

// An empty text or a zero number counts as holding nothing.
bool field_zero(const NamedField& f) {
  if (const auto* s = std::get_if<std::string>(&f.value)) return s->empty();
  return std::get<int64_t>(f.value) == 0;
}

// One aligned line per field that holds something, or, with
// show_meaningful_zeros, that means something in this role.
void fields_text(std::string& out, const std::vector<NamedField>& fields, bool show_meaningful_zeros) {
  for (const auto& f : fields) {
    // A field is dropped when it holds nothing, unless it has a meaning and show_meaningful_zeros
    // is set: scenario records pass true, track objects false.
    if (field_zero(f) && (f.meaning.empty() || !show_meaningful_zeros)) continue;
    std::string l = "  " + std::string(f.name);
    // Name and value each fill 12 columns; a longer value pushes the meaning right. Example:
    // "num1" and 610 with no meaning give "  num1      610" once the padding is trimmed.
    l.resize(12, ' ');
    std::string v = field_text(f);
    if (v.size() < 12) v.resize(12, ' ');
    l += v;
    if (!f.meaning.empty()) l += "  " + std::string(f.meaning);
    while (!l.empty() && l.back() == ' ') l.pop_back();
    out += l + "\n";
  }
}

}  // namespace

// JSON lists every record with all its fields; text folds runs of blank cleared or unused records
// into one line and prints the other records field by field.
std::string dump_scenario(const DumpHeader& h, const ScenarioTable& table, const std::vector<FileCheck>& checks,
                          bool json_lines) {
  std::string out;
  const ScenarioRecord& route = table[record::kRoute];
  const ScenarioRecord& signals = table[record::kSignals];
  if (json_lines) {
    json j = header_json(h, "scenario");
    j["records"] = kScenarioRecords;
    j["route_name"] = cp1252_to_utf8(route.text);
    j["train_number"] = cp1252_to_utf8(signals.text);
    line(out, j);
  } else {
    header_text(out, h, "scenario file, 87 records, route " + quoted(route.text) + ", train " + quoted(signals.text));
  }

  // First index of the pending run of blank records, or -1 when no run is open.
  int cleared_from = -1;
  auto flush_cleared = [&](int upto) {
    if (cleared_from < 0 || json_lines) return;
    // A run of 40 to 44 prints "records 40 to 44: cleared"; a run of one prints "record 40:
    // cleared".
    out += cleared_from == upto
               ? "record " + std::to_string(upto) + ": cleared\n"
               : "records " + std::to_string(cleared_from) + " to " + std::to_string(upto) + ": cleared\n";
    cleared_from = -1;
  };
  for (int i = 0; i < kScenarioRecords; ++i) {
    const ScenarioRecord& r = table[static_cast<size_t>(i)];
    const RecordRole role = record_role(i, r);
    const auto fields = record_fields(i, r);
    if (json_lines) {
      json j;
      j["record"] = i;
      j["role"] = role_name(role);
      for (const auto& f : fields) j[std::string(f.name)] = field_value(f);
      line(out, j);
      continue;
    }
    // A record joins a run only when its role is cleared or unused and it equals a default record;
    // such a record holding any data is printed in full.
    if ((role == RecordRole::kCleared || role == RecordRole::kUnused) && r == ScenarioRecord{}) {
      if (cleared_from < 0) cleared_from = i;
      continue;
    }
    // Closes the run at the previous index before this record is written, so the lines stay in
    // record order.
    flush_cleared(i - 1);
    out += "record " + std::to_string(i) + ": " + std::string(role_name(role)) + "\n";
    fields_text(out, fields, true);
  }
  // Closes a run that reaches the last record.
  flush_cleared(kScenarioRecords - 1);
  checks_out(out, checks, json_lines);
  return out;
}

namespace {

// A per-cell byte chosen by member pointer, with the name and unit it is printed under.
struct Stretch {
  const char* name;
  uint8_t TrackCell::*field;
  const char* unit;
};

constexpr Stretch kStretches[] = {
    {"speed", &TrackCell::speed, "km/h"},
    {"gradient", &TrackCell::gradient, "per mille"},
    {"adhesion", &TrackCell::adhesion, ""},
    {"montagna", &TrackCell::montagna, "type"},
};

}  // namespace

std::string dump_track(const DumpHeader& h, const TrackGrid& grid, const std::vector<FileCheck>& checks,
                       bool json_lines) {
  std::string out;
  const size_t cells = grid.size();
  if (json_lines) {
    json j = header_json(h, "track");
    j["cells"] = cells;
    j["grid_end"] = cells - 1;
    line(out, j);
  } else {
    header_text(out, h,
                "track file, " + std::to_string(cells) + " cells of 50 m (grid end " + std::to_string(cells - 1) + ")");
    out += "cells that hold an object, a value or an approach marker:\n";
  }

  const std::string grid_marker = "marker (" + std::to_string(kGridMarker) + ")";
  for (size_t i = 0; i < cells; ++i) {
    const TrackCell& c = grid[i];
    // Cells that cell_is_set rejects appear in neither form.
    if (!cell_is_set(c)) continue;
    const auto fields = cell_fields(c);
    // The object's metre comes from the cell index and kind; text shows it only for a nonzero
    // kind.
    const int64_t at = object_position(static_cast<int64_t>(i), c.kind);
    if (json_lines) {
      json j;
      j["cell"] = i;
      j["position"] = at;
      j["kind_name"] = cell_kind_name(c.kind);
      for (const auto& f : fields) j[std::string(f.name)] = field_value(f);
      line(out, j);
      continue;
    }
    out += "cell " + std::to_string(i) + ": " + std::string(cell_kind_name(c.kind));
    if (c.kind != 0) out += " at " + std::to_string(at) + " m";
    out += "\n";
    // The object fields only; the stretches follow as runs.
    std::vector<NamedField> object(fields.begin() + 1, fields.begin() + 7);
    // In cell 1 the first two object fields carry the grid marker and the grid check code that
    // check_track_file compares, so they get those meanings here.
    if (i == 1) {
      object[0].meaning = grid_marker;
      object[1].meaning = "grid check code";
    }
    fields_text(out, object, false);
  }

  if (!json_lines) out += "stretches (runs of equal value, by cell):\n";
  for (const Stretch& s : kStretches) {
    std::string runs;
    size_t from = 0;
    // i runs to cells inclusive so the last run is closed when i reaches the end. Example: speed
    // bytes 60, 60, 80 give runs 0-1 and 2-2.
    for (size_t i = 1; i <= cells; ++i) {
      if (i < cells && grid[i].*s.field == grid[from].*s.field) continue;
      // The run's stored byte is printed as stretch_value converts it for that field.
      const int32_t value = stretch_value(s.field, grid[from].*s.field);
      if (json_lines) {
        json j;
        j["stretch"] = s.name;
        j["from_cell"] = from;
        j["to_cell"] = i - 1;
        j["value"] = value;
        line(out, j);
      } else {
        runs += "  cells " + std::to_string(from) + "-" + std::to_string(i - 1) + ": " + std::to_string(value) +
                (*s.unit ? std::string(" ") + s.unit : std::string()) + "\n";
      }
      from = i;
    }
    // Text gathers the runs of one stretch under its name; JSON has already written them one per
    // line.
    if (!json_lines) out += std::string(s.name) + "\n" + runs;
  }
  checks_out(out, checks, json_lines);
  return out;
}

namespace {

// "?" covers a value outside the three enumerators.
const char* type_name(ProfileType t) {
  switch (t) {
    case ProfileType::kEmpty:
      return "empty";
    case ProfileType::kInt16:
      return "int16";
    case ProfileType::kDouble:
      return "double";
  }
  return "?";
}

// A JSON number, or null where JSON has no number for the value.
std::string json_real(ProfileType t, double v) {
  // JSON has no NaN or infinity, and an empty element has no value, so both become null.
  if (t == ProfileType::kEmpty || !std::isfinite(v)) return "null";
  return real(v);
}

}  // namespace

// Text first summarizes runs of equal (x type, y type) and then lists every point; JSON writes the
// header and one object per point.
std::string dump_profile(const DumpHeader& h, const LineProfile& p, bool json_lines) {
  std::string out;
  const int32_t last = p.last();
  if (json_lines) {
    json j = header_json(h, "profile");
    j["profile_end"] = last;
    j["points"] = last + 1;
    line(out, j);
  } else {
    header_text(
        out, h,
        "line profile file, " + std::to_string(last + 1) + " points (metres 0 to " + std::to_string(last) + ")");
    // Runs of equal element types first: the shape of the file at a glance.
    out += "element types by metre (x, y):\n";
    int32_t from = 0;
    ProfileType run_x = ProfileType::kEmpty, run_y = ProfileType::kEmpty;
    auto close_run = [&](int32_t to) {
      out += "  metres " + std::to_string(from) + "-" + std::to_string(to) + ": " + type_name(run_x) + ", " +
             type_name(run_y) + "\n";
    };
    p.walk([&](int32_t m, const PlanElement& x, const PlanElement& y) {
      // The m > 0 guard keeps the starting empty types from closing a run before metre 0 is seen.
      // Example: (int16, int16) at 0-9 and (double, int16) from 10 give "metres 0-9" then "metres
      // 10-last".
      if (m > 0 && (x.type != run_x || y.type != run_y)) {
        close_run(m - 1);
        from = m;
      }
      run_x = x.type;
      run_y = y.type;
    });
    // The walk never closes the final run itself, so it is closed here at the last metre.
    close_run(last);
    out += "points: metre, x, y (metres, with their element types)\n";
  }
  // Reserves an estimated line size per point so long plans do not regrow the string point by
  // point.
  out.reserve(out.size() + static_cast<size_t>(last + 1) * (json_lines ? 80 : 48));
  p.walk([&](int32_t m, const PlanElement& x, const PlanElement& y) {
    if (json_lines) {
      // Written by hand rather than through line(): the values come from real() or are null and
      // the types are fixed names, so nothing needs escaping.
      out += "{\"metre\":" + std::to_string(m) + ",\"x\":" + json_real(x.type, x.value) + ",\"x_type\":\"" +
             type_name(x.type) + "\",\"y\":" + json_real(y.type, y.value) + ",\"y_type\":\"" + type_name(y.type) +
             "\"}\n";
    } else {
      // Text shows "-" for an empty element instead of its value.
      out += std::to_string(m) + "  " + (x.type == ProfileType::kEmpty ? "-" : real(x.value)) + " " +
             type_name(x.type) + "  " + (y.type == ProfileType::kEmpty ? "-" : real(y.value)) + " " +
             type_name(y.type) + "\n";
    }
  });
  return out;
}

}  // namespace scenario::tool
