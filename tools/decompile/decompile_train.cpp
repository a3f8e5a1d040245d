#include "tools/decompile/decompile_train.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "compiler/arith.h"
#include "compiler/cell_values.h"
#include "compiler/record_members.h"
#include "compiler/signals_stations.h"
#include "compiler/slowdowns_codes.h"
#include "compiler/station_kinds.h"
#include "tools/decompile/decompile_runs.h"

namespace scenario::tool::decompile {

namespace {

using formats::train_record;

constexpr int16_t kPassCode = 180;

Section general(const ScenarioTable& t) {
  const ScenarioRecord& train = t[record::kTrain];
  const ScenarioRecord& sig = t[record::kSignals];
  Section s{"[generale]", {}};
  s.records.push_back(make_record(train_record(keywords::kCoaches), {train.long3}));
  s.records.push_back(make_record(train_record(keywords::kBrakedMass), {train.long1}));
  s.records.push_back(make_record(train_record(keywords::kSand), {sig.num1}));
  s.records.push_back(make_record(train_record(keywords::kClock), {sig.num3, sig.num4, sig.num5}));
  return s;
}

Section runs(const TrackGrid& g, uint8_t TrackCell::*field, keywords::Train row, const char* header) {
  Section s{header, {}};
  for (const RunRecord& r : recover_runs(g, field))
    s.records.push_back(
        make_record(train_record(row), {stretch_metres(r.cell), stretch_value(field, static_cast<uint8_t>(r.value))}));
  return s;
}

// The station of record k with the fields of its line: the zone gives the
// length (and, for the centred kinds, the 50 m of the extension flag); the
// time of day splits into hours, minutes and seconds.
SourceRecord station(int k, const ScenarioRecord& r, std::vector<std::string>& notes) {
  const int64_t p = r.long3;
  int64_t length = 0;
  int64_t flag3 = r.flag3;
  const std::string at = "station " + std::to_string(k) + ": ";
  if (r.kind >= 5 && r.kind <= 8) {
    length = p - r.long1;
    flag3 = 0;
  } else {
    length = 2 * (p - int64_t{r.long1});
    const int64_t extension = int64_t{r.long2} - (p + length / 2);
    if (extension == 50 && flag3 == 0) flag3 = 1;  // cleared for the first station, after it lengthened the zone
    if (extension != 0 && extension != 50) notes.push_back(at + "its zone end follows from no length");
  }
  const int64_t time = r.long4;
  const int64_t hours = time / 3600;
  const int64_t minutes = (time % 3600) / 60;
  const int64_t seconds = time % 60;
  std::string name = r.text;
  if (!writable_text(name)) notes.push_back(at + "the name holds a comma, a line end or a space at an end");
  // The fields in the table's order: those that land as read from their
  // members, flag3 as the source wrote it, the others worked back.
  const formats::RecordFormat& format = train_record(keywords::kStation);
  std::vector<int64_t> values;
  values.reserve(format.fields.size());
  for (const formats::FieldFormat& field : format.fields) {
    if (field.type == formats::FieldType::kText) continue;
    if (field.name == "flag3")
      values.push_back(flag3);
    else if (field.lands.how == Landing::kAsRead)
      values.push_back(member_value(r, field.lands.member));
    else if (field.name == "lunghezza")
      values.push_back(length);
    else if (field.name == "ore")
      values.push_back(hours);
    else if (field.name == "minuti")
      values.push_back(minutes);
    else if (field.name == "secondi")
      values.push_back(seconds);
    else
      throw std::logic_error("the station's field " + std::string(field.name) + " has no way back");
  }
  return make_record(format, std::move(values), name);
}

// The markers a stopping station writes: the four cells before its stop
// cell, the last cell of its zone.
MarkerWriter station_markers(const ScenarioRecord& r, int64_t grid_end) {
  MarkerWriter w;
  for (const ApproachMark& a : station_approach(r.kind, stop_cell(r.long2), grid_end))
    w.cells.push_back({a.cell, a.marker});
  return w;
}

// A signal from its cell: the values packed by tens, the form code (sx × 3
// + dx) chosen among those that value4 allows so that it gives the most of
// the approach markers the file holds before the signal.
SignalFields signal(const TrackGrid& g, int64_t i) {
  const TrackCell& c = g[static_cast<size_t>(i)];
  SignalFields f;
  const SignalValues v1 = signal_values(c.value1), v2 = signal_values(c.value2), v3 = signal_values(c.value3);
  f.s1 = static_cast<int32_t>(v1.left);
  f.d1 = static_cast<int32_t>(v1.right);
  f.s2 = static_cast<int32_t>(v2.left);
  f.d2 = static_cast<int32_t>(v2.right);
  f.s3 = static_cast<int32_t>(v3.left);
  f.d3 = static_cast<int32_t>(v3.right);
  const int64_t base = c.value4 - floor_div(c.value4, 10) * 10;
  int64_t form = base;
  int best = -1;
  for (int64_t candidate = base; candidate <= base + 20; candidate += 10) {
    int score = 0;
    for (const ApproachMark& a : signal_approach(candidate, i))
      if (g[static_cast<size_t>(a.cell)].approach == a.marker) ++score;
    if (score > best) {
      best = score;
      form = candidate;
    }
  }
  f.rapp = static_cast<int32_t>(signal_rapp(c.value4, form));
  if (c.timer != 0) {
    f.sx = 2;  // only a left form of 2 keeps a time value
    f.dx = static_cast<int32_t>(form - signal_form(f.sx, 0));
    // A time value of 1 to 100 is raised to 101: such a byte comes from 256 more.
    f.tempo = c.timer <= 100 ? c.timer + 256 : c.timer;
  } else {
    const SignalForms forms = signal_forms(form);
    f.sx = static_cast<int32_t>(forms.sx);
    f.dx = static_cast<int32_t>(forms.dx);
  }
  return f;
}

SourceRecord signal_record(int64_t cell, const SignalFields& f) {
  return make_record(train_record(keywords::kSignal),
                     {object_metres(cell), f.sx, f.s1, f.s2, f.s3, f.rapp, f.dx, f.d1, f.d2, f.d3, f.tempo});
}

// The markers a signal writes, as the compiler's own signal handler writes
// them on a scratch grid.
MarkerWriter signal_markers(RouteModel& scratch, int64_t cell, SignalFields f) {
  MarkerWriter w;
  const auto p = static_cast<int32_t>(object_metres(cell));
  if (!memo_segnale(scratch, p, f).is_accepted()) return w;
  for (const ApproachMark& a : signal_approach(signal_form(f.sx, f.dx), cell)) {
    TrackCell& marked = scratch.cell(a.cell);
    w.cells.push_back({a.cell, marked.approach});
    marked.approach = 0;
  }
  scratch.cell(cell) = TrackCell{};
  return w;
}

// The slowdowns, one from every start cell: its end is the nearest end
// cell after it with the same values (none: the start took its end cell,
// length 0); the markers are asked for when the four cells before the
// warning board hold them.
std::vector<SourceRecord> slowdowns(const TrackGrid& g) {
  std::vector<SourceRecord> out;
  std::vector<bool> claimed(g.size(), false);
  const auto n = static_cast<int64_t>(g.size());
  for (int64_t s = 0; s < n; ++s) {
    const TrackCell& start = g[static_cast<size_t>(s)];
    if (start.kind != cell_kind::kSlowdownStart) continue;
    const int64_t x = object_metres(s);
    int64_t length = 0;
    for (int64_t e = s + 1; e < n; ++e) {
      const TrackCell& end = g[static_cast<size_t>(e)];
      if (end.kind == cell_kind::kSlowdownEnd && !claimed[static_cast<size_t>(e)] && end.value1 == start.value1 &&
          end.value2 == start.value2 && end.value3 == start.value3) {
        claimed[static_cast<size_t>(e)] = true;
        length = object_metres(e) - object_metres(s);
        break;
      }
    }
    int64_t markers = 0;
    if (const SlowdownCells cells = slowdown_cells(static_cast<int32_t>(x), 0); cells.with_board) {
      markers = 1;
      for (int j = 0; j < kWarningMarkers; ++j) {
        const int64_t cell = warning_marker_cell(cells, j);
        if (cell < 0 || cell >= n || g[static_cast<size_t>(cell)].kind != cell_kind::kWarningMarker ||
            g[static_cast<size_t>(cell)].value1 != j + 1)
          markers = 0;
      }
    }
    out.push_back(
        make_record(train_record(keywords::kSlowdown), {x, start.value1, length, start.value3, markers, start.value2}));
  }
  return out;
}

}  // namespace

RecoveredTrain recover_train(const Compiled& c, const RecoveredLine& line) {
  RecoveredTrain out;
  const TrackGrid& g = c.grid;
  out.head.push_back(general(c.table));
  out.head.push_back(runs(g, &TrackCell::adhesion, keywords::kAdhesion, "[aderenze]"));
  out.head.push_back(runs(g, &TrackCell::speed, keywords::kSpeed, "[vel_limite]"));

  std::vector<MarkerWriter> writers;
  for (int k = 1; k <= line.stations; ++k) {
    const ScenarioRecord& r = c.table[static_cast<size_t>(k)];
    out.stations.push_back(station(k, r, out.notes));
    writers.push_back(station_markers(r, static_cast<int64_t>(g.size()) - 1));
  }
  out.slowdowns = slowdowns(g);

  RouteModel scratch;
  size_model(scratch, c.route_length);
  for (size_t i = 0; i < g.size(); ++i) {
    const TrackCell& cell = g[i];
    const auto at = static_cast<int64_t>(i);
    if (cell.kind == cell_kind::kSignal) {
      const SignalFields f = signal(g, at);
      out.signals.push_back(signal_record(at, f));
      if (scratch.in_grid(at))
        writers.push_back(signal_markers(scratch, at, f));
      else
        writers.push_back({});
    } else if (cell.kind == cell_kind::kCodeChange) {
      // A code is any positive number; its low 16 bits are the value.
      const int64_t code = cell.value1 > 0 ? cell.value1 : cell.value1 + 65536;
      (cell.value1 == kPassCode ? out.pass_candidates : out.codes).push_back({at, code});
    } else if (cell.kind == cell_kind::kCodeRemoval) {
      out.codes.push_back({at, 0});
      if (cell.value1 != 0)
        out.notes.push_back("cab-code removal point at cell " + std::to_string(i) + " holds a value");
    }
  }
  out.order = order_writers(writers, out.stations.size(), g);
  return out;
}

SourceText train_text(const RecoveredTrain& t, const std::vector<CodeReduction>& codes) {
  SourceText text;
  text.sections = t.head;
  // Stations and signals in the chosen order, a section each time the kind
  // changes; the slowdowns stand before the last signals, as in the
  // built-in text.
  std::vector<Section> ordered;
  for (size_t w : t.order.order) {
    const bool is_station = w < t.stations.size();
    const char* header = is_station ? "[stazioni]" : "[segnali]";
    if (ordered.empty() || ordered.back().header != header) ordered.push_back({header, {}});
    ordered.back().records.push_back(is_station ? t.stations[w] : t.signals[w - t.stations.size()]);
  }
  Section slow{"[rallentamenti]", t.slowdowns};
  if (!ordered.empty() && ordered.back().header == "[segnali]") {
    ordered.insert(ordered.end() - 1, std::move(slow));
  } else {
    ordered.push_back(std::move(slow));
  }
  for (Section& s : ordered) text.sections.push_back(std::move(s));
  std::vector<CodeReduction> sorted = codes;
  std::sort(sorted.begin(), sorted.end(),
            [](const CodeReduction& a, const CodeReduction& b) { return a.cell < b.cell; });
  Section code{"[codici]", {}};
  for (const CodeReduction& r : sorted)
    code.records.push_back(make_record(train_record(keywords::kCodeReduction), {stretch_metres(r.cell), r.code}));
  text.sections.push_back(std::move(code));
  return text;
}

}  // namespace scenario::tool::decompile
