#include "scenario/timetable_sheet.h"

namespace scenario {

SheetTitle train_title(const TrainRecords& facts, const SheetRules& rules, const DocumentSettings& settings,
                       std::string_view train_number) {
  SheetTitle t;
  t.train_number = train_number;
  if (!facts.stations.empty()) {
    t.from = facts.stations.front().name;
    t.from_at = in_train(facts.stations.front().name_field);
    t.to = facts.stations.back().name;
    t.to_at = in_train(facts.stations.back().name_field);
  }
  t.category = settings.category.value_or('V' + std::to_string(rules.top_speed) + " C");
  if (settings.category) {
    t.category_at = in_settings(settings.places.category);
  } else if (settings.top_speed) {
    t.category_at = in_settings(settings.places.top_speed);
  } else {
    // The highest limit of the train's records.
    for (const SpeedLimitRecord& s : facts.speed_limits)
      if (s.limit == rules.top_speed) t.category_at = in_train(s.limit_field);
  }
  t.braked_mass = std::to_string(facts.braked_mass_percent) + '%';
  t.braked_mass_at = in_train(facts.braked_mass_field);
  t.classification = settings.classification;
  t.classification_at = in_settings(settings.places.classification);
  t.locked_mass = settings.locked_mass;
  t.locked_mass_at = in_settings(settings.places.locked_mass);
  return t;
}

std::vector<std::string> timetable_sheet_lines(const TrainRecords& facts, const std::vector<KilometreStretch>& posts,
                                               const DocumentSettings& settings, std::string_view train_number,
                                               CutLog& cuts) {
  const SheetRules rules = sheet_rules(facts, settings, posts);
  const std::vector<TimetableEntry> entries = timetable_entries(facts, rules);
  return layout_timetable_sheet(train_title(facts, rules, settings, train_number), entries, settings.footnote, cuts,
                                in_settings(settings.places.footnote));
}

}  // namespace scenario
