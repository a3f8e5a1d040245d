#include "tools/checks/value_warnings.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "compiler/arith.h"
#include "compiler/cell_values.h"
#include "compiler/error_codes.h"
#include "compiler/keywords.h"
#include "compiler/line_objects.h"
#include "compiler/record_outcome.h"
#include "compiler/route_model.h"
#include "compiler/signals_stations.h"
#include "compiler/slowdowns_codes.h"
#include "output/field_meanings.h"
#include "tools/checks/plausibility.h"

namespace scenario::tool {

namespace {

namespace kw = keywords;
using formats::FieldFormat;

// A route model on which the compiler's own handlers show what they make of
// a record's values; cleared before each use.
class Scratch {
 public:
  explicit Scratch(int32_t length) { size_model(model_, length); }

  RouteModel& fresh() {
    std::fill(model_.grid.begin(), model_.grid.end(), TrackCell{});
    model_.montagna_count = 0;
    model_.ErrorCode = 0;
    return model_;
  }

 private:
  RouteModel model_;
};

// The first cell of the kind in the grid, if any.
std::optional<int64_t> cell_of_kind(const RouteModel& m, uint8_t kind) {
  for (int64_t i = 0; i <= m.grid_end; ++i)
    if (m.cell(i).kind == kind) return i;
  return std::nullopt;
}

int32_t as_long(int64_t v) { return static_cast<int32_t>(v); }

std::string value_text(const FieldFormat& f, int64_t v) {
  std::string out = std::to_string(v);
  if (!f.unit.empty()) out.append(" ").append(f.unit);
  return out;
}

class Warnings {
 public:
  Warnings(const std::string& file, std::optional<int64_t> route, const DiagnosticSink& found)
      : file_(file), route_(route), found_(found) {}

  void record(const ReadRecord& r) {
    std::vector<bool> outside(r.fields.size(), false);
    for (size_t i = 0; i < r.fields.size(); ++i) outside[i] = range(r, i);
    changes(r, outside);
  }

 private:
  // A value outside what the simulator reads, beyond a bound the compile
  // accepts. True when it warned.
  bool range(const ReadRecord& r, size_t i) {
    const FieldFormat& f = r.format->fields[i];
    if (f.type == formats::FieldType::kText || is_time_of_day(*r.format, f.name)) return false;
    const formats::Range& g = f.range;
    const int64_t v = r.numbers[i];
    auto beyond = [&](const formats::Bound& b, bool low) {
      if (b.beyond != formats::Beyond::kAccepted) return false;
      const std::optional<int64_t> limit = formats::bound_value(b, route_);
      return limit && (low ? v < *limit : v > *limit);
    };
    const bool outside = beyond(g.low, true) || beyond(g.high, false) || (g.has_gap && v == g.gap) ||
                         (g.multiple_of != 0 && g.off_step == formats::Beyond::kAccepted && v % g.multiple_of != 0);
    if (!outside) return false;
    std::string message = std::string(f.name) + " " + value_text(f, v) + " lies outside what the simulator reads (" +
                          formats::expects(f) + ")";
    std::optional<int64_t> stored;
    if (const auto s = stored_outside(r, i, stored)) message += ": " + *s;
    Diagnostic d = field_warning(error::kValueOutsideRange, file_, r.fields[i], std::move(message),
                                 "write a value of " + formats::expects(f));
    d.stored = stored;
    // Either is a guess at what the author meant (300 for 30?): the editor
    // offers them, check --fix leaves them.
    const std::optional<int64_t> near = nearest_in_range(f, v);
    if (near)
      d.fixes.push_back(value_fix(
          FixKind::kInRange, d,
          "write " + value_text(f, *near) + ", the " + nearest_name(f, *near) + " the simulator reads", *near));
    // Or what the compile keeps of it: the same bytes, written as they are read.
    if (stored && stored != near && stored != v)
      d.fixes.push_back(
          value_fix(FixKind::kInRange, d, "write " + value_text(f, *stored) + ", the value stored", *stored));
    found_(std::move(d));
    return true;
  }

  // The value within the field's bounds, off its gap and on its step,
  // nearest to v; none when the bounds leave no such value.
  std::optional<int64_t> nearest_in_range(const FieldFormat& f, int64_t v) const {
    const formats::Range& g = f.range;
    if (!g.length_from.empty()) return std::nullopt;  // its bound holds for a sum of two fields
    const std::optional<int64_t> low = formats::bound_value(g.low, route_), high = formats::bound_value(g.high, route_);
    auto inside = [&](int64_t x) {
      return (!low || x >= *low) && (!high || x <= *high) && !(g.has_gap && x == g.gap) &&
             (g.multiple_of == 0 || x % g.multiple_of == 0);
    };
    const int64_t clamped = std::clamp(v, low.value_or(v), std::max(low.value_or(v), high.value_or(v)));
    const int64_t step = g.multiple_of == 0 ? 1 : g.multiple_of;
    const int64_t down = clamped - ((clamped % step) + step) % step, up = down == clamped ? down : down + step;
    std::optional<int64_t> best;
    for (const int64_t x : {down, up, down - step, up + step})
      if (inside(x) && (!best || std::abs(x - v) < std::abs(*best - v))) best = x;
    return best;
  }

  // Which value in range the nearest is: a bound when it is one.
  std::string nearest_name(const FieldFormat& f, int64_t near) const {
    const std::string name(f.name);
    if (formats::bound_value(f.range.high, route_) == near) return "largest " + name;
    if (formats::bound_value(f.range.low, route_) == near) return "smallest " + name;
    return "nearest " + name;
  }

  // The diagnostic's field written as value.
  static Fix value_fix(FixKind kind, const Diagnostic& d, std::string title, int64_t value) {
    return field_fix(kind, std::move(title), d.file, d.line, d.column, d.length, std::to_string(value));
  }

  // What the compile stores of a value outside its range, where a cell or a
  // record keeps it changed.
  std::optional<std::string> stored_outside(const ReadRecord& r, size_t i, std::optional<int64_t>& stored) {
    const std::string_view name = r.format->fields[i].name;
    const int64_t v = r.numbers[i];
    if (r.is(formats::line_record(kw::kGradient)) && name == "pendenza") {
      stored = gradient_of_byte(gradient_byte(v));
      return "it is stored as " + std::to_string(*stored) + " per mille";
    }
    if (r.is(formats::train_record(kw::kAdhesion)) && name == "aderenza") {
      stored = adhesion_byte(v);
      return "it is stored as " + std::to_string(*stored);
    }
    if (r.is(formats::train_record(kw::kSpeed)) && name == "velocita") {
      if (const auto b = speed_byte(as_long(v))) {
        stored = speed_of_byte(*b);
        return "it is stored as " + std::to_string(*stored) + " km/h";
      }
      return std::nullopt;
    }
    if (r.is(formats::line_record(kw::kMontagna)) && name == "tipo") {
      RouteModel& m = point_.fresh();
      // A section of five cells at the start shows its type and its markers.
      if (!memo_montagna(m, 0, 250, as_long(v)).is_accepted()) return std::nullopt;
      const bool markers = cell_of_kind(m, cell_kind::kMontagnaMarker).has_value();
      return "it is stored as type " + std::to_string(m.cell(0).montagna) +
             (markers ? ", with markers every 200 m" : ", without markers");
    }
    if (r.is(formats::train_record(kw::kSignal)) && name == "tempo") {
      const TrackCell c = signal_cell(r);
      stored = c.timer;
      return "the signal stores a time value of " + std::to_string(c.timer);
    }
    if (r.is(formats::train_record(kw::kSlowdown))) {
      const std::optional<TrackCell> c = slowdown_start_cell(r);
      if (!c) return std::nullopt;
      if (name == "v") return "its cells store " + std::to_string(c->value1) + " km/h";
      if (name == "d_v") return "its cells store " + std::to_string(c->value2);
      if (name == "f_tt") return "its cells store " + std::to_string(c->value3);
      return std::nullopt;
    }
    if (r.is(formats::train_record(kw::kCodeReduction)) && name == "codice") {
      RouteModel& m = point_.fresh();
      if (!place_code_reduction(m, 0, as_long(v)).is_accepted()) return std::nullopt;
      return "the change point stores code " + std::to_string(m.cell(0).value1);
    }
    return std::nullopt;
  }

  // The cell memo_segnale makes of the record's values.
  TrackCell signal_cell(const ReadRecord& r) {
    SignalFields f;
    f.sx = as_long(r.number("sx"));
    f.s1 = as_long(r.number("s1"));
    f.s2 = as_long(r.number("s2"));
    f.s3 = as_long(r.number("s3"));
    f.rapp = as_long(r.number("rapp"));
    f.dx = as_long(r.number("dx"));
    f.d1 = as_long(r.number("d1"));
    f.d2 = as_long(r.number("d2"));
    f.d3 = as_long(r.number("d3"));
    f.tempo = as_long(r.number("tempo"));
    RouteModel& m = point_.fresh();
    (void)memo_segnale(m, 0, f);
    return m.cell(object_cell(0));
  }

  // The start cell memo_rallentamento makes of the record's values, laid at
  // the start of the line (where its values are stored as anywhere else).
  std::optional<TrackCell> slowdown_start_cell(const ReadRecord& r) {
    RouteModel& m = point_.fresh();
    if (!memo_rallentamento(m, 0, as_long(r.number("v")), 0, as_long(r.number("f_tt")), 0, as_long(r.number("d_v")))
             .is_accepted())
      return std::nullopt;
    return m.cell(object_cell(0));
  }

  void changes(const ReadRecord& r, const std::vector<bool>& outside) {
    auto unwarned = [&](std::string_view name) { return !outside[r.index(name)]; };
    if (r.is(formats::line_record(kw::kGradient))) {
      stretch_snap(r, "posizione", "the gradient");
    } else if (r.is(formats::line_record(kw::kMontagna))) {
      stretch_snap(r, "inizio", "the montagna section");
    } else if (r.is(formats::line_record(kw::kSpeedBoards))) {
      object_snap(r, "posizione", cell_kind::kSpeedBoards, "the speed boards", "stand");
      board_speeds(r);
    } else if (r.is(formats::line_record(kw::kSignBoard))) {
      object_snap(r, "posizione", cell_kind::kSignBoard, "the sign board", "stands");
    } else if (r.is(formats::train_record(kw::kSpeed))) {
      stretch_snap(r, "posizione", "the speed limit");
      if (unwarned("velocita")) speed_rounding(r);
    } else if (r.is(formats::train_record(kw::kAdhesion))) {
      stretch_snap(r, "posizione", "the adhesion");
    } else if (r.is(formats::train_record(kw::kSignal))) {
      object_snap(r, "posizione", cell_kind::kSignal, "the signal", "stands");
      if (unwarned("tempo")) signal_time(r);
    } else if (r.is(formats::train_record(kw::kSlowdown))) {
      slowdown_cells(r);
    } else if (r.is(formats::train_record(kw::kCodeReduction))) {
      const int64_t p = r.number("posizione");
      if (p < 0) return;
      const int64_t cell = stretch_cell(as_long(p));
      snap(r.field("posizione"), "the code reduction", "is placed", p, object_position(cell, cell_kind::kCodeChange),
           cell, "a code point takes the 50 m cell its position rounds to");
    }
  }

  void snap(const Field& at, const std::string& what, const std::string& verb, int64_t written, int64_t metres,
            int64_t cell, const std::string& why) {
    if (metres == written) return;
    Diagnostic d = field_warning(error::kPositionSnapped, file_, at,
                                 what + " at " + metres_text(written) + " " + verb + " at " + metres_text(metres) +
                                     ", in cell " + std::to_string(cell) + ": " + why,
                                 "write " + std::to_string(metres) + ", the metre it takes");
    d.fixes.push_back(value_fix(
        FixKind::kAsStored, d, "write " + metres_text(metres) + ", the metre of cell " + std::to_string(cell), metres));
    d.stored = metres;
    d.metres = static_cast<int32_t>(metres);
    d.cell = cell;
    found_(std::move(d));
  }

  // A run that holds from its record's cell on: the cell round(p / 50).
  void stretch_snap(const ReadRecord& r, std::string_view field, const std::string& what) {
    const int64_t p = r.number(field);
    const int64_t cell = stretch_cell(as_long(p));
    if (cell <= 0) return;  // a run from the start of the line
    const int64_t metres = object_position(cell, cell_kind::kNothing);
    if (metres == p) return;
    Diagnostic d = field_warning(error::kPositionSnapped, file_, r.field(field),
                                 what + " from " + metres_text(p) + " begins at " + metres_text(metres) + ", in cell " +
                                     std::to_string(cell) + ": a 50 m cell holds one value",
                                 "write " + std::to_string(metres) + ", where it begins");
    d.fixes.push_back(value_fix(
        FixKind::kAsStored, d, "write " + metres_text(metres) + ", the metre of cell " + std::to_string(cell), metres));
    d.stored = metres;
    d.metres = static_cast<int32_t>(metres);
    d.cell = cell;
    found_(std::move(d));
  }

  // A point object in the object cell of its position.
  void object_snap(const ReadRecord& r, std::string_view field, uint8_t kind, const std::string& what,
                   const std::string& verb) {
    const int64_t p = r.number(field);
    const int64_t cell = object_cell(as_long(p));
    if (cell < 0) return;  // refused
    snap(r.field(field), what, verb, p, object_position(cell, kind), cell,
         "an object takes the 50 m cell of its position");
  }

  void speed_rounding(const ReadRecord& r) {
    const int64_t v = r.number("velocita");
    const auto b = speed_byte(as_long(v));
    if (!b || speed_of_byte(*b) == v) return;
    Diagnostic d = field_warning(error::kValueRounded, file_, r.field("velocita"),
                                 "a speed limit of " + std::to_string(v) + " km/h is stored as " +
                                     std::to_string(speed_of_byte(*b)) + " km/h: a cell holds limits in steps of 5 km/h",
                                 "write a multiple of 5");
    d.fixes.push_back(value_fix(FixKind::kAsStored, d,
                                "write " + std::to_string(speed_of_byte(*b)) + " km/h, the speed stored",
                                speed_of_byte(*b)));
    d.stored = speed_of_byte(*b);
    found_(std::move(d));
  }

  // A right-hand board speed is kept as a fifth, rounded.
  void board_speeds(const ReadRecord& r) {
    static constexpr std::string_view kRanks[][3] = {{"vas", "vad", "A"}, {"vbs", "vbd", "B"}, {"vcs", "vcd", "C"}};
    for (const auto& rank : kRanks) {
      const int32_t left = as_long(r.number(rank[0])), right = as_long(r.number(rank[1]));
      const std::optional<int32_t> stored = board_right_speed_kept(left, right);
      if (!stored) continue;
      const int64_t kept = *stored;
      if (kept == right) continue;
      Diagnostic d = field_warning(error::kValueRounded, file_, r.field(rank[1]),
                                   "the right board's speed for rank " + std::string(rank[2]) + " of " +
                                       std::to_string(right) + " km/h is stored as " + std::to_string(kept) +
                                       " km/h: the board keeps the right-hand speed in steps of 5 km/h",
                                   "write a multiple of 5");
      d.fixes.push_back(
          value_fix(FixKind::kAsStored, d, "write " + std::to_string(kept) + " km/h, the speed stored", kept));
      d.stored = kept;
      found_(std::move(d));
    }
  }

  void signal_time(const ReadRecord& r) {
    const int64_t tempo = r.number("tempo");
    const TrackCell c = signal_cell(r);
    if (c.timer == tempo) return;
    const std::string message = c.timer == 0
                                    ? "the time value " + std::to_string(tempo) +
                                          " is not stored: only a signal whose left form (sx) is 2 keeps a time value"
                                    : "a time value of " + std::to_string(tempo) + " is stored as " +
                                          std::to_string(c.timer) + ": values from 1 to 100 are read as 101";
    Diagnostic d = field_warning(error::kSignalTimeChanged, file_, r.field("tempo"), message,
                                 c.timer == 0 ? "write 0, or give the signal a left form of 2"
                                              : "write " + std::to_string(c.timer) + ", the value stored");
    // A time the signal does not keep at all: 0 is what is stored, but the
    // slip may be the left form; the author chooses.
    d.fixes.push_back(value_fix(c.timer == 0 ? FixKind::kUnstored : FixKind::kAsStored, d,
                                "write " + std::to_string(c.timer) + ", the time value stored", c.timer));
    d.stored = c.timer;
    found_(std::move(d));
  }

  // The cells memo_rallentamento lays for the record on a grid of the
  // route's length: its start and end where they fall, and no warning board
  // for a slowdown too near the start of the line.
  void slowdown_cells(const ReadRecord& r) {
    if (!route_ || *route_ < 1 || *route_ > kMaxRouteLength) return;
    if (!line_) line_.emplace(as_long(*route_));
    RouteModel& m = line_->fresh();
    const int32_t x = as_long(r.number("x")), l = as_long(r.number("l"));
    if (!check_position(m, x, kRecordMargin, x).is_accepted()) return;
    if (!memo_rallentamento(m, x, as_long(r.number("v")), l, as_long(r.number("f_tt")), as_long(r.number("f_ta")),
                            as_long(r.number("d_v")))
             .is_accepted())
      return;
    const std::optional<int64_t> start = cell_of_kind(m, cell_kind::kSlowdownStart);
    if (!start) return;
    if (!cell_of_kind(m, cell_kind::kWarningBoard)) {
      Diagnostic d = field_warning(
          error::kNoWarningBoard, file_, r.field("x"),
          "the slowdown at " + metres_text(x) +
              " starts too near the start of the line for a warning board: it gets no warning board and no markers",
          "start it further along the line if the driver needs a warning of it");
      d.metres = x;
      d.cell = *start;
      found_(std::move(d));
    }
    snap(r.field("x"), "the slowdown", "starts", x, object_position(*start, cell_kind::kSlowdownStart), *start,
         "its start takes the 50 m cell of its position");
    // A slowdown shorter than a cell has its end in its start's cell.
    const int64_t end = cell_of_kind(m, cell_kind::kSlowdownEnd).value_or(*start);
    const int64_t written = int64_t{x} + l, metres = object_position(end, cell_kind::kSlowdownEnd);
    if (metres == written) return;
    Diagnostic d =
        field_warning(error::kPositionSnapped, file_, r.field("l"),
                      "the slowdown's end at " + metres_text(written) + " is marked at " + metres_text(metres) +
                          ", in cell " + std::to_string(end) + ": its end takes the 50 m cell of its position",
                      "write a length of " + std::to_string(metres - x) + ", where it ends");
    d.fixes.push_back(value_fix(
        FixKind::kAsStored, d,
        "write a length of " + metres_text(metres - x) + ", to end in cell " + std::to_string(end), metres - x));
    d.stored = metres - x;
    d.metres = static_cast<int32_t>(metres);
    d.cell = end;
    found_(std::move(d));
  }

  const std::string& file_;
  std::optional<int64_t> route_;
  Scratch point_{1};             // a grid of 7000 m, for the values of one object at the start
  std::optional<Scratch> line_;  // a grid of the route's length, for the cells of a slowdown
  const DiagnosticSink& found_;
};

}  // namespace

RecordVisit value_warnings(const std::string& file, std::optional<int64_t> route_length, const DiagnosticSink& found) {
  auto w = std::make_shared<Warnings>(file, route_length, found);
  return [w](const ReadRecord& r) { w->record(r); };
}

}  // namespace scenario::tool
