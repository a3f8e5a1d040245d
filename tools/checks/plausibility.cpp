#include "tools/checks/plausibility.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "compiler/arith.h"
#include "compiler/cell_values.h"
#include "compiler/error_codes.h"
#include "compiler/keywords.h"
#include "compiler/record_members.h"
#include "compiler/signals_stations.h"
#include "tools/checks/record_warnings_reader.h"

namespace scenario::tool {

namespace {

namespace kw = keywords;

constexpr int64_t kHalfDay = 12 * 3600;

// The three fields of a time of day in a record, with the bound of each.
struct TimeFields {
  std::array<std::string_view, 3> names;
};
constexpr TimeFields kStationTime{{"ore", "minuti", "secondi"}};
constexpr TimeFields kClockTime{{"orologio1", "orologio2", "orologio3"}};
constexpr std::array<int64_t, 3> kHighest = {23, 59, 59};
constexpr std::array<std::string_view, 3> kPart = {"hours", "minutes", "seconds"};

std::string two_digits(int64_t v) {
  std::string out = std::to_string(v);
  if (out.size() < 2) out.insert(out.begin(), '0');
  return out;
}

std::string clock_text(int64_t seconds) {
  return two_digits(seconds / 3600) + ":" + two_digits(seconds / 60 % 60) + ":" + two_digits(seconds % 60);
}

Diagnostic coded(Diagnostic d, int32_t code, std::optional<int64_t> metres = std::nullopt) {
  d.code = code;
  if (metres) d.metres = static_cast<int32_t>(*metres);
  return d;
}

// A station of the run as the ordering of times needs it.
struct Stop {
  int64_t position;
  int64_t seconds;
  Field hours;  // the field the warnings stand on
  std::string name;
};

class Warnings {
 public:
  Warnings(const PlausibilityInput& in, const DiagnosticSink& found)
      : in_(in), found_(found), route_(route_length_of(in.line_bytes, in.with_profile, in.left_out)) {}

  void line_record(const ReadRecord& r) {
    if (r.left_out) return;
    if (r.is(formats::line_record(kw::kCurve))) {
      const int64_t length = r.number("lunghezza");
      if (length <= 0)
        found_(coded(field_warning(error::kCurveNotPositive, in_.line_file, r.field("lunghezza"),
                                   "a curve of " + metres_text(length) + " vanishes: the plan turns nowhere",
                                   "give the curve a positive length, or leave the record out"),
                     error::kCurveNotPositive, r.number("inizio")));
    } else if (r.is(formats::line_record(kw::kSignBoard))) {
      past_the_end(in_.line_file, r, "the sign board");
    } else if (r.is(formats::line_record(kw::kSpeedBoards))) {
      past_the_end(in_.line_file, r, "the speed boards");
    }
  }

  void train_record(const ReadRecord& r) {
    if (r.left_out) return;
    if (r.is(formats::train_record(kw::kClock))) {
      (void)time_of_day(r, kClockTime, "the clock");
    } else if (r.is(formats::train_record(kw::kStation))) {
      past_the_end(in_.train_file, r, "the station");
      cleared_attributes(r);
      if (const auto t = time_of_day(r, kStationTime, "the station's time"))
        stops_.push_back({r.number("posizione"), *t, r.field("ore"), r.field("nome").text});
    } else if (r.is(formats::train_record(kw::kSignal))) {
      past_the_end(in_.train_file, r, "the signal");
    } else if (r.is(formats::train_record(kw::kSlowdown))) {
      slowdown(r);
    }
  }

  // The attributes the reader stores as 0 whatever is written, as the
  // station reader decides it (station_clears).
  void cleared_attributes(const ReadRecord& r) {
    const int32_t station = ++stations_;
    const auto kind = static_cast<uint8_t>(r.number("tipo"));
    const auto length = static_cast<int32_t>(r.number("lunghezza"));
    for (const auto& [name, member] : {std::pair{"flag3", RecordMember::kFlag3}, std::pair{"flag4", RecordMember::kFlag4}}) {
      const int64_t written = r.number(name);
      const std::string_view why = station_clears(member, station, kind, length);
      if (written == 0 || why.empty()) continue;
      // The origin station is written with flag4 set, as the built-in run
      // writes it; the hover tells that it is stored as 0.
      if (station == 1 && member == RecordMember::kFlag4) continue;
      found_(coded(field_warning(error::kAttributeCleared, in_.train_file, r.field(name),
                                 std::string(name) + " " + std::to_string(written) + " of \"" + r.field("nome").text +
                                     "\" is stored as 0: " + std::string(why),
                                 "write 0, as the simulator reads it"),
                   error::kAttributeCleared, r.number("posizione")));
    }
  }

  // The times along the run: the stations in the order of their positions.
  void end_of_train() {
    std::stable_sort(stops_.begin(), stops_.end(),
                     [](const Stop& a, const Stop& b) { return a.position < b.position; });
    bool midnight = false;
    for (size_t i = 1; i < stops_.size(); ++i) {
      const Stop &before = stops_[i - 1], &s = stops_[i];
      if (s.seconds >= before.seconds) continue;
      const std::string between = "\"" + s.name + "\" at " + metres_text(s.position) + " (" + clock_text(s.seconds) +
                                  ") comes after \"" + before.name + "\" at " + metres_text(before.position) + " (" +
                                  clock_text(before.seconds) + ")";
      if (before.seconds - s.seconds > kHalfDay) {
        if (midnight) continue;
        midnight = true;
        found_(coded(field_warning(error::kRunPastMidnight, in_.train_file, s.hours, "the run passes midnight: " + between,
                                   "nothing to mend if the train runs past midnight"),
                     error::kRunPastMidnight, s.position));
      } else {
        found_(coded(field_warning(error::kTimeBackwards, in_.train_file, s.hours, "the time goes back along the run: " + between,
                                   "give the stations times that rise along the line"),
                     error::kTimeBackwards, s.position));
      }
    }
  }

 private:
  // Warns about each part out of the day; the time in seconds when all
  // three lie within it.
  std::optional<int64_t> time_of_day(const ReadRecord& r, const TimeFields& t, const std::string& what) {
    bool within = true;
    int64_t seconds = 0;
    for (size_t i = 0; i < 3; ++i) {
      const int64_t v = r.number(t.names[i]);
      seconds = seconds * 60 + v;
      if (v >= 0 && v <= kHighest[i]) continue;
      within = false;
      found_(coded(field_warning(error::kTimeOutOfRange, in_.train_file, r.field(t.names[i]),
                                 what + " has " + std::to_string(v) + " " + std::string(kPart[i]) +
                                     ", outside the day (0 to " + std::to_string(kHighest[i]) + ")",
                                 "write " + std::string(kPart[i]) + " from 0 to " + std::to_string(kHighest[i])),
                   error::kTimeOutOfRange));
    }
    if (!within) return std::nullopt;
    return seconds;
  }

  bool has_grid() const { return in_.model && in_.model->grid_sized(); }

  void past_the_end(const std::string& file, const ReadRecord& r, const std::string& what) {
    const int64_t p = r.number("posizione");
    if (!route_ || p <= *route_ || !has_grid() || !in_.model->in_grid(object_cell(static_cast<int32_t>(p)))) return;
    found_(coded(field_warning(error::kPastEndOfLine, file, r.field("posizione"),
                               what + " at " + metres_text(p) + " stands past the end of the line at " +
                                   metres_text(*route_) + ", on the grid's 7000 m beyond it",
                               "move it to the route length or before, or lengthen the route"),
                 error::kPastEndOfLine, p));
  }

  // The highest limit along the slowdown's cells: a slowdown at that speed
  // or faster slows the train nowhere.
  void slowdown(const ReadRecord& r) {
    if (!has_grid()) return;
    const RouteModel& m = *in_.model;
    const int64_t x = r.number("x"), l = r.number("l"), v = r.number("v");
    if (x < 0 || l <= 0) return;
    const int64_t first = std::max<int64_t>(0, stretch_cell(static_cast<int32_t>(x)));
    const int64_t last = std::min<int64_t>(m.grid_end, stretch_cell(static_cast<int32_t>(std::min<int64_t>(x + l, INT32_MAX))));
    int32_t limit = 0;
    for (int64_t c = first; c <= last; ++c) limit = std::max(limit, speed_of_byte(m.cell(c).speed));
    if (first > last || limit == 0 || v < limit) return;
    found_(coded(field_warning(error::kSlowdownNotBelowLimit, in_.train_file, r.field("v"),
                               "the slowdown's " + std::to_string(v) + " km/h is not below the speed limit of " +
                                   std::to_string(limit) + " km/h where it lies: it slows the train nowhere",
                               "give the slowdown a speed below " + std::to_string(limit) +
                                   " km/h, or leave the record out"),
                 error::kSlowdownNotBelowLimit, x));
  }

  const PlausibilityInput& in_;
  const DiagnosticSink& found_;
  std::optional<int64_t> route_;
  std::vector<Stop> stops_;
  int stations_ = 0;  // the stations read so far
};

}  // namespace

void plausibility_warnings(const PlausibilityInput& in, const DiagnosticSink& found) {
  Warnings w(in, found);
  (void)walk_line_records(in.line_bytes, in.with_profile, [&w](const ReadRecord& r) { w.line_record(r); },
                          in.left_out);
  (void)walk_train_records(in.train_bytes, [&w](const ReadRecord& r) { w.train_record(r); }, in.left_out);
  w.end_of_train();
}

bool is_time_of_day(const formats::RecordFormat& record, std::string_view field) {
  return &record == &formats::train_record(kw::kStation) &&
         std::find(kStationTime.names.begin(), kStationTime.names.end(), field) != kStationTime.names.end();
}

}  // namespace scenario::tool
