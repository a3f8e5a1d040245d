#include "tools/ide/lsp_hover.h"

#include <variant>

#include "compiler/arith.h"
#include "compiler/field_reader.h"
#include "compiler/record_members.h"
#include "compiler/signals_stations.h"
#include "output/field_meanings.h"

namespace scenario::tool::lsp {

namespace {

// Text made safe for a Markdown table cell: readable bytes, and the
// characters Markdown gives a meaning escaped.
std::string markdown(std::string_view bytes) {
  const std::string shown = shown_text(bytes);
  std::string out;
  for (char c : shown) {
    if (std::string_view("\\`*_|<>[]#").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

std::string read_as(const formats::FieldFormat& format, const FieldSpan& field) {
  if (format.type == formats::FieldType::kText)
    return field.field.text.size() > kMaxTextBytes ? "too long: more than 65535 bytes"
                                                   : "text of " + std::to_string(field.field.text.size()) + " bytes";
  const std::optional<int64_t> v = parse_number(field.field.text);
  if (!v) return "no number: does not read";
  if (*v < formats::type_min(format.type) || *v > formats::type_max(format.type))
    return "outside " + std::string(formats::type_name(format.type)) + ": does not read";
  return std::to_string(*v);
}

std::string value_text(const NamedField& f) {
  if (const auto* n = std::get_if<int64_t>(&f.value)) return std::to_string(*n);
  std::string out = "\"";
  out += markdown(std::get<std::string>(f.value));
  return out + "\"";
}

// The value of a field stored as read when the reader cleared it after:
// "1, stored as 0 (cleared for the first station)"; empty when it keeps
// what was read.
std::string cleared_text(const EditorRecord& record, size_t i, const StoredRecord& stored) {
  const formats::FieldFormat& f = record.format->fields[i];
  if (f.lands.how != Landing::kAsRead || f.type == formats::FieldType::kText) return {};
  const std::optional<int64_t> v = parse_number(record.fields[i].field.text);
  if (!v) return {};
  const int64_t kept = member_value(*stored.record, f.lands.member);
  if (kept == *v) return {};
  // The zone's length: the field the zone's start is worked out from.
  std::optional<int64_t> length;
  for (size_t j = 0; j < record.format->fields.size() && j < record.fields.size(); ++j)
    if (record.format->fields[j].lands.member == RecordMember::kLong1) length = parse_number(record.fields[j].field.text);
  const std::string_view why =
      length ? station_clears(f.lands.member, stored.number, stored.record->kind, static_cast<int32_t>(*length))
             : std::string_view();
  return std::to_string(*v) + ", stored as " + std::to_string(kept) + (why.empty() ? "" : " (" + std::string(why) + ")");
}

// "value1 42 (s1*10+d1)" for every field of the list that differs from
// before (or every used field, without before).
std::string changed_fields(const std::vector<NamedField>& now, const std::vector<NamedField>* before,
                           bool only_used) {
  std::string out;
  for (size_t i = 0; i < now.size(); ++i) {
    if (before && i < before->size() && (*before)[i].value == now[i].value) continue;
    if (!before && only_used && now[i].meaning.empty()) continue;
    if (!out.empty()) out += ", ";
    out += std::string(now[i].name) + " " + value_text(now[i]);
    if (!now[i].meaning.empty()) out += " (" + std::string(now[i].meaning) + ")";
  }
  return out;
}

// The object fields of a cell (kind, value1 to value4, timer): the first
// six of cell_fields.
constexpr size_t kObjectFields = 6;

std::string object_text(const TrackCell& c) {
  std::vector<NamedField> fields = cell_fields(c);
  fields.resize(kObjectFields);
  std::string out(cell_kind_name(c.kind));
  fields.erase(fields.begin());  // the kind is named already
  for (const NamedField& f : fields) {
    if (f.meaning.empty() || std::get<int64_t>(f.value) == 0) continue;
    out += ", " + std::string(f.name) + " " + value_text(f) + " (" + std::string(f.meaning) + ")";
  }
  return out;
}

// Whether a scenario record the provenance of the compile with the record
// gives to `owner` belongs to another record: one that is not this record,
// and not the record that holds the same scenario record in the compile
// without it (then what differs there is this record's doing, as for the
// train record 84 that several records fill). Leaving a station out
// renumbers every later station: each scenario record then holds another
// station in the compile without it, and is its own station's.
bool anothers(const Compiled& with, const Compiled& without, int32_t owner, int32_t owner_without, int32_t record) {
  if (owner < 0 || owner == record) return false;
  if (owner_without < 0 || static_cast<size_t>(owner) >= with.records.size() ||
      static_cast<size_t>(owner_without) >= without.records.size())
    return true;
  const SourceLocation& a = with.records[static_cast<size_t>(owner)].at;
  const SourceLocation& b = without.records[static_cast<size_t>(owner_without)].at;
  return a.file != b.file || a.line != b.line || a.column != b.column;
}

}  // namespace

std::string record_help(const EditorRecord& record, std::optional<size_t> active,
                        const std::vector<Diagnostic>& diagnostics, const std::optional<StoredRecord>& stored) {
  const formats::RecordFormat& format = *record.format;
  std::string out = "**" + markdown(format.keyword.written) + "**: " + std::string(format.meaning) + "\n\n";
  out += "| | field | written | read as | unit | meaning | expected |\n|---|---|---|---|---|---|---|\n";
  for (size_t i = 0; i < format.fields.size(); ++i) {
    const formats::FieldFormat& f = format.fields[i];
    const bool have = i < record.fields.size();
    std::string read = have ? read_as(f, record.fields[i]) : "";
    if (have && stored)
      if (std::string cleared = cleared_text(record, i, *stored); !cleared.empty()) read = std::move(cleared);
    out += active && *active == i ? "| ▶ " : "| ";
    out += "| " + std::string(f.name) + " | " + (have ? markdown(record.fields[i].field.text) : "*missing*") + " | " +
           read + " | " + (f.unit.empty() ? "–" : std::string(f.unit)) + " | " +
           std::string(f.meaning) + " | " + formats::expects(f) + " |\n";
  }
  // What the checker says of the record's fields: wraps, roundings, refusals.
  std::string notes;
  for (const Diagnostic& d : diagnostics) {
    for (size_t i = 0; i < record.fields.size(); ++i) {
      const Field& f = record.fields[i].field;
      if (d.line != f.line || d.column != f.column) continue;
      notes += "- " + std::string(format.fields[i].name) + ": " +
               (d.severity == Severity::kError ? "error: " : "warning: ") + markdown(d.message) +
               (d.code ? " [code " + std::to_string(*d.code) + "]" : "") + "\n";
    }
    if (d.line == record.keyword.field.line && d.column == record.keyword.field.column)
      notes += std::string("- the record: ") + (d.severity == Severity::kError ? "error: " : "warning: ") +
               markdown(d.message) + "\n";
  }
  if (!notes.empty()) out += "\n" + notes;
  if (!record.complete) out += "\nThe text ends inside this record.\n";
  return out;
}

std::optional<int32_t> compiled_record(const Compiled& compiled, SourceKind kind, const Field& keyword, size_t nth) {
  for (size_t i = 0; i < compiled.records.size(); ++i) {
    const RecordRead& r = compiled.records[i];
    if (r.at.file != kind || r.at.line != keyword.line || r.at.column != keyword.column) continue;
    if (nth == 0) return static_cast<int32_t>(i);
    --nth;
  }
  return std::nullopt;
}

std::optional<StoredRecord> stored_record(const Compiled& compiled, int32_t record) {
  const auto& owners = compiled.model.provenance.table;
  for (size_t i = 0; i < owners.size(); ++i)
    if (owners[i] == record) return StoredRecord{static_cast<int32_t>(i), &compiled.model.table[i]};
  return std::nullopt;
}

std::string landing_help(const Compiled& with, const Compiled* without, int32_t record) {
  const RouteModel& m = with.model;
  std::vector<std::string> lines;
  const auto& origins = m.provenance.cells;
  for (size_t c = 0; c < origins.size() && c < m.grid.size(); ++c) {
    if (origins[c].record != record) continue;
    const auto cell = static_cast<int64_t>(c);
    lines.push_back("cell " + std::to_string(c) + ", " + std::to_string(object_position(cell, m.cell(cell).kind)) +
                    " m: " + object_text(m.cell(cell)) + (origins[c].by_pass ? " (placed by the cab-code pass)" : ""));
  }
  // What else the record marks or changes: the cells that differ from the
  // compile without it, consecutive cells with one change told as one run.
  std::vector<std::string> marks;
  if (without && without->model.grid.size() == m.grid.size()) {
    const TrackGrid& before = without->model.grid;
    std::string run_text;
    size_t run_from = 0;
    auto flush = [&](size_t to) {
      if (run_text.empty()) return;
      const std::string cells = to == run_from ? "cell " + std::to_string(run_from)
                                               : "cells " + std::to_string(run_from) + "–" + std::to_string(to);
      marks.push_back(cells + ", from " + std::to_string(stretch_metres(static_cast<int64_t>(run_from))) + " m: " + run_text);
      run_text.clear();
    };
    for (size_t c = 0; c < m.grid.size(); ++c) {
      std::string text;
      if (!(m.grid[c] == before[c])) {
        std::vector<NamedField> now = cell_fields(m.grid[c]);
        std::vector<NamedField> old = cell_fields(before[c]);
        // The object of a cell is its record's: this record's is listed
        // above, another's is not this record's doing. The stretch values
        // (approach, montagna, speed, gradient, adhesion) are no object's.
        // A later station renumbered keeps its object: its stop cell's
        // station record is its own, though the number differs.
        if (origins[c].record >= 0) {
          now.erase(now.begin(), now.begin() + kObjectFields);
          old.erase(old.begin(), old.begin() + kObjectFields);
        }
        text = changed_fields(now, &old, false);
      }
      if (text != run_text || text.empty()) {
        flush(c == 0 ? 0 : c - 1);
        run_text = text;
        run_from = c;
      }
    }
    flush(m.grid.size() - 1);
  }
  std::string out;
  if (!lines.empty() || !marks.empty()) {
    out += "**Where it lands**\n\n";
    size_t shown = 0;
    for (const auto* list : {&lines, &marks})
      for (const std::string& l : *list)
        if (shown++ < kMostCellLines) out += "- " + l + "\n";
    if (shown > kMostCellLines) out += "- … and " + std::to_string(shown - kMostCellLines) + " more\n";
  }
  if (without && m.grid_sized() && !without->model.grid_sized())
    out += "- without this record there is no track grid; with it, cells 0 to " + std::to_string(m.grid_end) + "\n";
  // The scenario records it writes: those the provenance names, and those
  // that differ from the compile without it.
  const bool comparable = without && without->model.grid_sized() == m.grid_sized();
  std::string table;
  for (int r = 0; r < kScenarioRecords; ++r) {
    const auto i = static_cast<size_t>(r);
    const ScenarioRecord& rec = m.table[i];
    std::string fields;
    if (m.provenance.table[i] == record) {
      fields = changed_fields(record_fields(r, rec), nullptr, true);
    } else if (comparable && !(without->model.table[i] == rec) &&
               !anothers(with, *without, m.provenance.table[i], without->model.provenance.table[i], record)) {
      const std::vector<NamedField> old = record_fields(r, without->model.table[i]);
      fields = changed_fields(record_fields(r, rec), &old, false);
    }
    if (!fields.empty())
      table += "- record " + std::to_string(r) + " (" + std::string(role_name(record_role(r, rec))) + "): " + fields +
               "\n";
  }
  if (!table.empty()) out += "\n**Scenario records it writes**\n\n" + table;
  return out;
}

}  // namespace scenario::tool::lsp
