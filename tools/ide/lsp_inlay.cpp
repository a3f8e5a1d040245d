#include "tools/ide/lsp_inlay.h"

#include <algorithm>
#include <map>

#include "compiler/arith.h"
#include "compiler/keywords.h"
#include "compiler/position_cells.h"
#include "scenario/chainage.h"
#include "scenario/kilometre_posts.h"
#include "tools/ide/lsp_hover.h"

namespace scenario::tool::lsp {

namespace {

namespace kw = keywords;

// A field that says where along the line something stands.
bool is_position(const formats::FieldFormat& f) {
  return f.unit == "m" && (f.name == "posizione" || f.name == "inizio" || f.name == "fine" || f.name == "x");
}

// The cells each record placed an object in, by the record's number, from
// the compile's provenance (the change points of the pass are not the
// record's own).
std::multimap<int32_t, int64_t> placed_cells(const RouteModel& m) {
  std::multimap<int32_t, int64_t> out;
  const auto& origins = m.provenance.cells;
  for (size_t c = 0; c < origins.size(); ++c)
    if (origins[c].record >= 0 && !origins[c].by_pass) out.emplace(origins[c].record, static_cast<int64_t>(c));
  return out;
}

// The cell a record's position field stands for: the cell the compile put
// the record's own object in; else, for a station, the stop cell of the
// zone it stored; else the cell of the position by the record's rule (a
// run, or a record the compile refused). Empty when the field names no cell.
std::optional<int64_t> record_cell(const Compiled& compiled, const std::multimap<int32_t, int64_t>& placed,
                                   std::optional<int32_t> number, const PositionRule& rule, int64_t at) {
  const RouteModel& m = compiled.model;
  if (number) {
    const auto [from, to] = placed.equal_range(*number);
    for (auto it = from; it != to; ++it)
      if (rule.holds(m.cell(it->second).kind)) return it->second;
    if (rule.rule == CellRule::kStationStop)
      if (const auto s = stored_record(compiled, *number)) return stop_cell(s->record->long2);
  }
  return cell_by_rule(rule.rule, at);
}

}  // namespace

std::vector<InlayNote> inlay_notes(const EditorView& view, const SourceText& text, const Compiled& compiled,
                                   const std::vector<Diagnostic>& diagnostics, size_t begin, size_t end,
                                   const InlayKinds& kinds) {
  std::vector<InlayNote> out;
  const RouteModel& m = compiled.model;
  if (kinds.positions || kinds.stations) {
    const std::vector<KilometreStretch> posts =
        kilometre_stretches(m.table, stretch_metres(int64_t{m.grid_end} + 1));
    const std::multimap<int32_t, int64_t> placed = placed_cells(m);
    for (const EditorRecord& r : view.records) {
      if (r.keyword.begin < begin || r.keyword.begin >= end || !r.format || r.part == Part::kGeneral) continue;
      const std::optional<int32_t> number = compiled_record(compiled, view.kind, r.keyword.field, 0);
      const bool station = r.format == &formats::train_record(kw::kStation);
      for (size_t i = 0; i < r.fields.size() && i < r.format->fields.size(); ++i) {
        const formats::FieldFormat& f = r.format->fields[i];
        const std::optional<int64_t> at = parse_number(r.fields[i].field.text);
        if (!is_position(f) || !at) continue;
        if (kinds.positions) {
          std::string label = "km " + kilometres_text(static_cast<int32_t>(kilometre_reading(posts, *at)));
          // A curve lies in the plan and an end is no object's: they name no cell.
          if (const auto cell = record_cell(compiled, placed, number, position_rule(*r.format, f.name), *at))
            label += ", cell " + std::to_string(*cell);
          out.push_back({r.fields[i].end, label});
        }
        if (station && kinds.stations && number) {
          if (const auto s = stored_record(compiled, *number))
            out.push_back({r.fields[i].end, "zone " + std::to_string(s->record->long1) + "\u2013" +
                                                std::to_string(s->record->long2) + " m, stop cell " +
                                                std::to_string(stop_cell(s->record->long2))});
        }
      }
    }
  }
  if (kinds.stored) {
    for (const Diagnostic& d : diagnostics) {
      if (!d.stored || d.line < 1) continue;
      const size_t at = text.offset_of(d.line, d.column + std::max(d.length, 0));
      if (at < begin || at >= end) continue;
      out.push_back({at, "\u2192 " + std::to_string(*d.stored)});
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const InlayNote& a, const InlayNote& b) { return a.offset < b.offset; });
  return out;
}

}  // namespace scenario::tool::lsp
