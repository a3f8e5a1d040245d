// The timetable sheet of a train: the stations and kilometre posts of its
// run, with their speeds and times, laid out on the sheet's pages; the
// title boxes carry the train's number, its first and last station, its
// speed category and braked mass, and the settings' classification and
// locked mass.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "scenario/document_cuts.h"
#include "scenario/document_settings.h"
#include "scenario/sheet_pages.h"
#include "scenario/train_facts.h"

namespace scenario {

// The title boxes of a train.
[[nodiscard]] SheetTitle train_title(const TrainFacts& facts, const SheetRules& rules,
                                     const DocumentSettings& settings, std::string_view train_number);

// The lines of the sheet of a train.
[[nodiscard]] std::vector<std::string> timetable_sheet_lines(const TrainFacts& facts,
                                                             const std::vector<KilometreStretch>& posts,
                                                             const DocumentSettings& settings,
                                                             std::string_view train_number, CutLog& cuts);

}  // namespace scenario
