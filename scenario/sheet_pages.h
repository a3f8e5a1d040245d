// The page layout of the timetable sheet: as many pages of the run as its
// locations need and a blank page for the driver's own use after them, each
// with its title box, the boxes of classification and locked mass, and the
// table of locations. A value wider than its box or column is cut to fit
// and the cut is logged; the layout never breaks.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/document_cuts.h"
#include "scenario/timetable_rows.h"

namespace scenario {

// What the title box and the boxes below it say.
struct SheetTitle {
  std::string train_number;    // "731"
  std::string from;            // departure point
  std::string to;              // arrival point
  std::string category;        // speed category, "V200 C"
  std::string braked_mass;     // "130%"
  std::string classification;  // "INTERCITY"
  std::string locked_mass;     // "800T"
};

// The title of the blank page: placeholders where a train's data go.
[[nodiscard]] SheetTitle blank_title();

inline constexpr int kBodyRows = 29;       // body rows of a page of the run
inline constexpr int kBlankBodyRows = 31;  // body rows of the blank page

// Pages of the run for a number of locations: the first page holds 29, every
// later page repeats the last location of the page before and adds 28. A
// run without locations still has its one page.
[[nodiscard]] size_t run_pages(size_t entries);

// The highest speed the speed cells show, and the kilometre readings (metres)
// the kilometre cell shows.
inline constexpr int kHighestSheetSpeed = 999;
inline constexpr int32_t kLowestReading = -999999;
inline constexpr int32_t kHighestReading = 9999999;
// What a cut of the kilometre cell is logged as.
inline constexpr std::string_view kKilometreCut = "kilometre reading (metres)";

// The lines of the sheet, without line ends. `footnote` closes every page
// of the run (none when empty).
[[nodiscard]] std::vector<std::string> layout_timetable_sheet(const SheetTitle& title,
                                                              std::span<const TimetableEntry> entries,
                                                              std::string_view footnote, CutLog& cuts);

}  // namespace scenario
