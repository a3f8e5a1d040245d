#include "tools/decompile/decompile_line.h"

#include <algorithm>
#include <array>

#include "compiler/arith.h"
#include "compiler/cell_values.h"
#include "compiler/progressive_ordina.h"
#include "tools/decompile/decompile_runs.h"
#include "output/field_meanings.h"

namespace scenario::tool::decompile {

namespace {

using formats::general_record;
using formats::line_record;


// The three kilometre references as the general section must write them
// (tre, due, uno) so that the ordering gives records 81 to 83. The flag
// adds its 100 m after the ordering, so it is taken off first.
std::array<ScenarioRecord, 3> kilometre_sources(const ScenarioTable& t, std::vector<std::string>& notes) {
  std::array<ScenarioRecord, 3> stored{};
  for (int i = 0; i < 3; ++i) {
    ScenarioRecord r{};
    const ScenarioRecord& s = t[static_cast<size_t>(record::kKilometreThree + i)];
    r.long1 = s.long1;
    r.long2 = written_kilometre(s.long2, s.long3);
    r.long3 = s.long3;
    stored[static_cast<size_t>(i)] = r;
  }
  // The references as "uno" first, as the built-in text writes them, when
  // that order gives the records.
  static constexpr std::array<std::array<int, 3>, 6> kOrders{
      {{2, 1, 0}, {2, 0, 1}, {1, 2, 0}, {1, 0, 2}, {0, 2, 1}, {0, 1, 2}}};
  for (const std::array<int, 3>& order : kOrders) {
    ScenarioTable trial{};
    for (int i = 0; i < 3; ++i)
      trial[static_cast<size_t>(record::kKilometreThree + i)] =
          stored[static_cast<size_t>(order[static_cast<size_t>(i)])];
    progressive_ordina(trial);
    bool same = true;
    for (int i = record::kKilometreThree; i <= record::kKilometreOne; ++i) {
      const ScenarioRecord& a = trial[static_cast<size_t>(i)];
      const ScenarioRecord& b = t[static_cast<size_t>(i)];
      same = same && a.long1 == b.long1 && a.long2 == b.long2 && a.long3 == b.long3;
    }
    if (same) {
      std::array<ScenarioRecord, 3> out{};
      for (int i = 0; i < 3; ++i)
        out[static_cast<size_t>(i)] = stored[static_cast<size_t>(order[static_cast<size_t>(i)])];
      return out;
    }
  }
  notes.push_back("records 81 to 83: no order of three kilometre references gives these records");
  return stored;
}

Section general_section(const Compiled& c, std::vector<std::string>& notes) {
  const ScenarioTable& t = c.table;
  Section s{"[generale]", {}};
  s.records.push_back(make_record(general_record(keywords::kLength), {c.route_length}));
  const std::array<ScenarioRecord, 3> km = kilometre_sources(t, notes);
  // Written uno, due, tre as the built-in text does; km holds tre, due, uno.
  const keywords::General km_rows[] = {keywords::kKilometreOne, keywords::kKilometreTwo, keywords::kKilometreThree};
  for (int i = 0; i < 3; ++i) {
    const ScenarioRecord& r = km[static_cast<size_t>(2 - i)];
    s.records.push_back(make_record(general_record(km_rows[i]), {r.long1, r.long2, r.long3}));
  }
  const ScenarioRecord& route = t[record::kRoute];
  s.records.push_back(make_record(general_record(keywords::kBackgroundOne), {route.long1}));
  s.records.push_back(make_record(general_record(keywords::kBackgroundTwo), {route.long3}));
  s.records.push_back(make_record(general_record(keywords::kBackgroundThree), {route.long2}));
  const ScenarioRecord& sig = t[record::kSignals];
  // The keyword names the number of repeated codes; an end of 0 repeats none.
  const int32_t codes = sig.long2 == 0 ? 9 : sig.long3;
  if ((codes != 4 && codes != 9) || (sig.long2 == 0 && sig.long3 != 0))
    notes.push_back("record 86: " + std::to_string(sig.long3) + " repeated codes, which no repetition record gives");
  s.records.push_back(make_record(general_record(keywords::kRepetition), {sig.long1, sig.long2}, std::nullopt,
                                  std::string("ripetizione segnali ") + (codes == 4 ? "4" : "9") + " codici"));
  return s;
}

Section gradient_section(const Compiled& c) {
  Section s{"[pendenze]", {}};
  for (const RunRecord& r : recover_runs(c.grid, &TrackCell::gradient))
    s.records.push_back(make_record(line_record(keywords::kGradient),
                                    {stretch_metres(r.cell), gradient_of_byte(static_cast<uint8_t>(r.value))}));
  return s;
}

Section curve_section(const RecoveredPlan& plan) {
  Section s{"[curve]", {}};
  for (const CurveRecord& r : plan.curves)
    s.records.push_back(make_record(line_record(keywords::kCurve), {r.start, r.length}, std::nullopt, r.keyword));
  return s;
}

// Montagna sections: every run of cells of one type, split where its
// markers show that a new section began (a section marks its 4th, 8th, ...
// cell). A section beginning within 150 m of the end of the one before it
// in the file takes type 3; another type needs an empty section (from -25
// to -25 m, no cell) written between them.
Section montagna_section(const Compiled& c, std::vector<std::string>& notes) {
  constexpr int64_t kEmptyAt = -25;
  constexpr int64_t kNearGap = 150;
  constexpr int kMarkerTypes = 10;
  constexpr int kSlots = kMontagnaSlots - 1;
  Section s{"[montagne]", {}};
  const TrackGrid& g = c.grid;
  const auto n = static_cast<int64_t>(g.size());
  int64_t previous_end = 0;
  bool any = false;
  int count = 0;
  const auto add = [&](int64_t first, int64_t last, int type, bool markers) {
    const int64_t inizio = stretch_metres(first);
    const int64_t fine = stretch_metres(last + 1);
    if (any && inizio - previous_end <= kNearGap && type != 3) {
      s.records.push_back(make_record(line_record(keywords::kMontagna), {kEmptyAt, kEmptyAt, 1}));
      ++count;
      if (inizio - kEmptyAt <= kNearGap)
        notes.push_back("montagna at " + std::to_string(inizio) + " m: too near the start to keep type " +
                        std::to_string(type));
    }
    int64_t tipo = type;
    if (markers)
      tipo = type + kMarkerTypes;
    else if (type > kMarkerTypes)
      tipo = type - 256;  // the same low byte, without markers
    s.records.push_back(make_record(line_record(keywords::kMontagna), {inizio, fine, tipo}));
    ++count;
    previous_end = fine;
    any = true;
  };
  for (int64_t i = 0; i < n;) {
    const uint8_t type = g[static_cast<size_t>(i)].montagna;
    int64_t e = i;
    while (e + 1 < n && g[static_cast<size_t>(e + 1)].montagna == type) ++e;
    if (type != 0) {
      // A section with markers has one on every fourth cell that is still
      // empty; a marker off that rhythm, or an empty fourth cell after a
      // marker, begins a new section.
      int64_t start = i;
      int64_t last_marker = -1;
      bool markers = false;
      bool empty_fourth = false;  // a fourth cell of this section that holds no marker
      for (int64_t k = i; k <= e; ++k) {
        const uint8_t kind = g[static_cast<size_t>(k)].kind;
        const bool fourth = (k - start) % 4 == 3;
        if (kind == cell_kind::kMontagnaMarker) {
          if (!fourth || (!markers && empty_fourth)) {
            const int64_t next = k - 3;
            if (next <= start || next <= last_marker) {
              notes.push_back("montagna marker at " + std::to_string(stretch_metres(k)) + " m (cell " +
                              std::to_string(k) + ") does not fall on a fourth cell of a section");
              continue;
            }
            add(start, next - 1, type, markers);
            start = next;
            empty_fourth = false;
          }
          markers = true;
          last_marker = k;
        } else if (fourth && kind == cell_kind::kNothing) {
          if (markers) {
            add(start, last_marker, type, true);
            start = last_marker + 1;
            markers = false;
          }
          empty_fourth = true;
        }
      }
      add(start, e, type, markers);
    }
    i = e + 1;
  }
  if (count > kSlots) notes.push_back("the montagna sections need " + std::to_string(count) + " records, more than 80");
  return s;
}

SourceRecord speed_boards(int64_t cell, int16_t v1, int16_t v2, int16_t v3, int16_t v4) {
  const auto [as, ad] = board_speeds(v1);
  const auto [bs, bd] = board_speeds(v2);
  const auto [cs, cd] = board_speeds(v3);
  const int64_t ls = floor_div(v4, 10);
  return make_record(line_record(keywords::kSpeedBoards),
                     {object_metres(cell), as, bs, cs, ls, ad, bd, cd, v4 - ls * 10});
}

}  // namespace

bool writable_text(std::string& text) {
  std::string out;
  for (char ch : text)
    if (ch != ',' && ch != '\r' && ch != '\n') out += ch;
  const size_t first = out.find_first_not_of(' ');
  out = first == std::string::npos ? std::string() : out.substr(first, out.find_last_not_of(' ') - first + 1);
  const bool same = out == text;
  text = std::move(out);
  return same;
}

RecoveredLine recover_line(const Compiled& c) {
  RecoveredLine out;
  const TrackGrid& g = c.grid;
  const ScenarioTable& t = c.table;
  out.text.sections.push_back(general_section(c, out.notes));
  if (c.plan) {
    out.plan = recover_curves(*c.plan);
    out.text.sections.push_back(curve_section(out.plan));
  }
  out.text.sections.push_back(gradient_section(c));
  out.text.sections.push_back(montagna_section(c, out.notes));

  // Stations take records 1 upward, sign boards 80 downward.
  while (out.stations + 1 < record::kFirstSignBoard &&
         record_role(out.stations + 1, t[static_cast<size_t>(out.stations + 1)]) == RecordRole::kStation)
    ++out.stations;
  int lowest = record::kFirstSignBoard + 1;
  for (int r = record::kFirstSignBoard; r > out.stations; --r)
    if (record_role(r, t[static_cast<size_t>(r)]) == RecordRole::kSignBoard) lowest = r;
  for (const TrackCell& cell : g)
    if (cell.kind == cell_kind::kSignBoard && cell.value1 > out.stations && cell.value1 <= record::kFirstSignBoard)
      lowest = std::min<int>(lowest, cell.value1);
  out.sign_boards = record::kFirstSignBoard + 1 - lowest;

  // Speed indicator boards, and boards a station's stop cell was written
  // over (their second to fourth values are still there).
  Section boards{"[cartelli]", {}};
  std::vector<int64_t> stop_cells;
  for (size_t i = 0; i < g.size(); ++i) {
    const TrackCell& cell = g[i];
    const auto at = static_cast<int64_t>(i);
    if (cell.kind == cell_kind::kSpeedBoards) {
      boards.records.push_back(speed_boards(at, cell.value1, cell.value2, cell.value3, cell.value4));
    } else if (cell.kind == cell_kind::kStationStop) {
      if (cell.timer == 0 && (cell.value2 != 0 || cell.value3 != 0 || cell.value4 != 0))
        boards.records.push_back(speed_boards(at, 0, cell.value2, cell.value3, cell.value4));
      else
        stop_cells.push_back(at);
    }
  }
  out.text.sections.push_back(std::move(boards));

  // Sign boards in record order: the first takes record 80. A board whose
  // cell a station's stop point took has left only its text; it stood on
  // a stop cell that nothing else explains.
  Section signs{"[indicazioni]", {}};
  std::vector<int64_t> cell_of(static_cast<size_t>(record::kFirstSignBoard + 1), -1);
  for (size_t i = 0; i < g.size(); ++i)
    if (g[i].kind == cell_kind::kSignBoard && g[i].value1 >= lowest && g[i].value1 <= record::kFirstSignBoard &&
        cell_of[static_cast<size_t>(g[i].value1)] < 0)
      cell_of[static_cast<size_t>(g[i].value1)] = static_cast<int64_t>(i);
  size_t next_stop = 0;
  int64_t spare = static_cast<int64_t>(g.size()) - 2;  // free cells from the grid's end, for what nothing explains
  for (int r = record::kFirstSignBoard; r >= lowest; --r) {
    int64_t cell = cell_of[static_cast<size_t>(r)];
    if (cell < 0 && next_stop < stop_cells.size()) cell = stop_cells[next_stop++];
    if (cell < 0) {
      while (spare > 1 && g[static_cast<size_t>(spare)].kind != cell_kind::kNothing) --spare;
      cell = spare--;
      out.notes.push_back("record " + std::to_string(r) + ": a sign-board text whose board stands on no cell");
    }
    std::string text = t[static_cast<size_t>(r)].text;
    if (!writable_text(text))
      out.notes.push_back("record " + std::to_string(r) +
                          ": the sign-board text holds a comma, a line end or a space at an end");
    signs.records.push_back(make_record(line_record(keywords::kSignBoard), {object_metres(cell)}, text));
  }
  out.text.sections.push_back(std::move(signs));
  return out;
}

}  // namespace scenario::tool::decompile
