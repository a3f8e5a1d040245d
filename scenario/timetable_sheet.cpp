#include "scenario/timetable_sheet.h"

namespace scenario {

SheetTitle train_title(const TrainFacts& facts, const SheetRules& rules, const DocumentSettings& settings,
                       std::string_view train_number) {
  SheetTitle t;
  t.train_number = train_number;
  if (!facts.stations.empty()) {
    t.from = facts.stations.front().name;
    t.to = facts.stations.back().name;
  }
  t.category = settings.category.value_or('V' + std::to_string(rules.top_speed) + " C");
  t.braked_mass = std::to_string(facts.braked_mass_percent) + '%';
  t.classification = settings.classification;
  t.locked_mass = settings.locked_mass;
  return t;
}

std::vector<std::string> timetable_sheet_lines(const TrainFacts& facts, const std::vector<KilometreStretch>& posts,
                                               const DocumentSettings& settings, std::string_view train_number,
                                               CutLog& cuts) {
  const SheetRules rules = sheet_rules(facts, settings, posts);
  const std::vector<TimetableEntry> entries = timetable_entries(facts, rules);
  return layout_timetable_sheet(train_title(facts, rules, settings, train_number), entries, settings.footnote, cuts);
}

}  // namespace scenario
