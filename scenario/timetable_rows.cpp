#include "scenario/timetable_rows.h"

#include <algorithm>
#include <limits>

#include "scenario/chainage.h"

namespace scenario {

namespace {

std::optional<int> recovery_at(const SheetRules& rules, std::string_view station) {
  for (const RecoverySetting& r : rules.recoveries) {
    if (r.station == station) return r.tenths;
  }
  return std::nullopt;
}

}  // namespace

SheetRules sheet_rules(const TrainFacts& facts, const DocumentSettings& settings,
                       std::vector<KilometreStretch> posts) {
  SheetRules rules;
  rules.posts = std::move(posts);
  int highest = 0;
  for (const SpeedFact& s : facts.speed_limits) highest = std::max(highest, s.limit);
  rules.top_speed = settings.top_speed.value_or(highest);
  rules.without_repetition = settings.speed_without_repetition;
  rules.recoveries = settings.recoveries;
  return rules;
}

SpeedCells speeds_for_limit(int limit, const SheetRules& rules) {
  return {limit, std::min(limit, rules.top_speed), std::min(limit, rules.without_repetition)};
}

std::string post_name(int32_t chainage) {
  std::string km = kilometres_text(chainage);
  std::replace(km.begin(), km.end(), '.', ',');
  return "Cippo Km." + km;
}

int32_t post_reading(const std::vector<KilometreStretch>& posts, int32_t position) {
  constexpr int64_t kLow = std::numeric_limits<int32_t>::min();
  constexpr int64_t kHigh = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::clamp(kilometre_reading(posts, position), kLow, kHigh));
}

std::vector<TimetableEntry> timetable_entries(const TrainFacts& facts, const SheetRules& rules) {
  std::vector<TimetableEntry> entries;
  entries.reserve(facts.stations.size() + facts.speed_limits.size());
  auto station = facts.stations.begin();
  auto speed = facts.speed_limits.begin();
  while (station != facts.stations.end() || speed != facts.speed_limits.end()) {
    // The next location along the line: a station, a kilometre post where
    // the limit changes, or a station where it changes.
    const bool take_station =
        station != facts.stations.end() && (speed == facts.speed_limits.end() || station->position <= speed->position);
    const int32_t position = take_station ? station->position : speed->position;
    TimetableEntry e;
    e.in_force = speeds_for_limit(facts.limit_at(position), rules);
    e.row.chainage = post_reading(rules.posts, position);
    if (take_station) {
      e.row.location = station->name;
      // A time of 0 means the source gives none for the place.
      if (station->time_of_day != 0) e.row.time_of_day = station->time_of_day;
      e.row.passing = !station->is_stop();
      e.row.recovery_tenths = recovery_at(rules, station->name);
      ++station;
    } else {
      e.row.location = post_name(*e.row.chainage);
    }
    // Every limit record at this position: the row shows the speeds from here on.
    bool changes = false;
    while (speed != facts.speed_limits.end() && speed->position == position) {
      changes = true;
      ++speed;
    }
    if (changes) {
      e.row.speed_limit = e.in_force.limit;
      e.row.running_speed = e.in_force.running;
      e.row.further_speed = e.in_force.further;
    }
    entries.push_back(std::move(e));
  }
  return entries;
}

}  // namespace scenario
