// The body of the timetable sheet: one entry per service location (the
// stations of the run and the kilometre posts where the speed limit
// changes), in the order the train meets them, derived from the train
// source's records and the line's kilometre posts.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/document_settings.h"
#include "scenario/kilometre_posts.h"
#include "scenario/sheet_row.h"
#include "scenario/train_facts.h"

namespace scenario {

// The three speeds in force at a location.
struct SpeedCells {
  int limit = 0;
  int running = 0;
  int further = 0;

  bool operator==(const SpeedCells&) const = default;
};

// A location of the sheet: its row as printed where the location first
// appears (speed cells only where the limit changes), and the speeds in
// force there, printed when the location is repeated at the top of a page.
struct TimetableEntry {
  SheetRow row;
  SpeedCells in_force;
};

// What the sheet's rows follow besides the train's records.
struct SheetRules {
  std::vector<KilometreStretch> posts;  // empty: the posts are the metres
  int top_speed = 0;                    // "Vel. Marc." never exceeds it
  int without_repetition = 150;         // "No Rs" never exceeds it
  std::vector<RecoverySetting> recoveries;
};

// The rules of a train: the top speed is the setting's, else the highest
// limit of the train's records.
[[nodiscard]] SheetRules sheet_rules(const TrainFacts& facts, const DocumentSettings& settings,
                                     std::vector<KilometreStretch> posts);

// The speeds in force under a line speed limit.
[[nodiscard]] SpeedCells speeds_for_limit(int limit, const SheetRules& rules);

// "Cippo Km.2,000": the kilometre post at a reading in metres.
[[nodiscard]] std::string post_name(int32_t chainage);

// The kilometre reading in metres at a position, by the posts.
[[nodiscard]] int32_t post_reading(const std::vector<KilometreStretch>& posts, int32_t position);

// The entries of the run, in the order of the line.
[[nodiscard]] std::vector<TimetableEntry> timetable_entries(const TrainFacts& facts, const SheetRules& rules);

}  // namespace scenario
