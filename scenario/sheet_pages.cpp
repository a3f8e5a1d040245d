#include "scenario/sheet_pages.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "scenario/line_list.h"

namespace scenario {

namespace {

// The frame of every page.
constexpr std::string_view kTitleRule =
    "  ___________________                                               ______________";
// The page label sits in the middle box, between the train's and the
// category's boxes.
constexpr std::string_view kLabelLead = " |                   |";
constexpr std::string_view kLabelTail = "|              |";
constexpr Column kLabelColumn = {45, Align::kLeft, 20};
constexpr std::string_view kTitleClose =
    "                                                                   |______________|";
constexpr std::string_view kBoxRule = "  ___________________                ___________________";
constexpr std::string_view kBoxHeading = " |  CLASSIFICAZIONE  |              |  MASSA BLOCCATA   |       ";
constexpr std::string_view kBoxClose = " |___________________|              |___________________|       ";
constexpr std::string_view kTableRule =
    "  ________________________________________________________________________________";
constexpr std::string_view kHeadingFirstPage =
    " | Vel.| Vel.| Progr Km |  No |    Località di Servizio    |     Orario     | Rec |";
constexpr std::string_view kHeadingOtherPages =
    " | Vel.| Vel.| Progr Km |  No |   Localita' di  Servizio   |     Orario     | Rec |";
constexpr std::string_view kHeadingSecondLine =
    " | Lim.|Marc.|          |  Rs |                            |                |     |";
constexpr std::string_view kBodyRule =
    " |_____|_____|__________|_____|____________________________|________________|_____|";
// The widest line of the sheet; the footnote, after its leading space and
// with the trailing space of the pages before the last, stays within it.
constexpr int kSheetWidth = 83;

// The boxes of the title lines: the train in the left box, departure and
// arrival in the middle, category and braked mass in the right box.
constexpr std::array<Column, 3> kTitleTrainColumns = {
    {{19, Align::kLeft, 3}, {45, Align::kLeft, 19}, {14, Align::kLeft, 4}}};
constexpr std::array<Column, 2> kTitleArrivalColumns = {{{45, Align::kLeft, 20}, {14, Align::kLeft, 5}}};
constexpr std::array<Column, 3> kBoxColumns = {
    {{19, Align::kCentre, 0}, {14, Align::kLeft, 0}, {19, Align::kCentre, 0}}};
constexpr std::string_view kBoxTail = "       ";

constexpr std::string_view kTrainPrefix = "TRENO n.";
constexpr std::string_view kFromPrefix = "da: ";
constexpr std::string_view kToPrefix = "a: ";

int room_after(const Column& c, std::string_view prefix) { return cell_room(c) - static_cast<int>(prefix.size()); }

// Every text of the title within its box.
SheetTitle fitted_title(const SheetTitle& t, CutLog& cuts) {
  SheetTitle f;
  f.train_number = cuts.text(t.train_number, room_after(kTitleTrainColumns[0], kTrainPrefix), "train number");
  f.from = cuts.text(t.from, room_after(kTitleTrainColumns[1], kFromPrefix), "departure");
  f.category = cuts.text(t.category, cell_room(kTitleTrainColumns[2]), "speed category");
  f.to = cuts.text(t.to, room_after(kTitleArrivalColumns[0], kToPrefix), "arrival");
  f.braked_mass = cuts.text(t.braked_mass, cell_room(kTitleArrivalColumns[1]), "braked mass");
  f.classification = cuts.text(t.classification, cell_room(kBoxColumns[0]), "classification");
  f.locked_mass = cuts.text(t.locked_mass, cell_room(kBoxColumns[2]), "locked mass");
  return f;
}

std::optional<int> fitted_speed(const std::optional<int>& v, CutLog& cuts) {
  if (!v) return v;
  return static_cast<int>(cuts.number(*v, -99, kHighestSheetSpeed, "speed"));
}

// Every cell of a row within its column.
SheetRow fitted_row(SheetRow row, CutLog& cuts) {
  row.speed_limit = fitted_speed(row.speed_limit, cuts);
  row.running_speed = fitted_speed(row.running_speed, cuts);
  row.further_speed = fitted_speed(row.further_speed, cuts);
  if (row.chainage) {
    row.chainage = static_cast<int32_t>(cuts.number(*row.chainage, kLowestReading, kHighestReading, kKilometreCut));
  }
  row.location = cuts.text(row.location, cell_room(kSheetColumns[4]), "station name");
  if (row.recovery_tenths) {
    row.recovery_tenths = static_cast<int>(cuts.number(*row.recovery_tenths, -99, 999, "recovery minutes (tenths)"));
  }
  return row;
}

// A line of fitted values; one that still does not fit is a fault of the
// widths above, not of the sources.
std::string fitted(std::optional<std::string> text, std::string_view what) {
  if (!text) built_in_document_fault("timetable sheet", std::string(what) + " does not fit its width");
  return std::move(*text);
}

std::string page_label(size_t page, size_t pages) {
  // The pages before the last read "SCHEDA  1/3"; the last "SCHEDA 3/3".
  const std::string number = std::to_string(page + 1) + "/" + std::to_string(pages);
  return std::string(kLabelLead) +
         fitted(pad_cell((page + 1 < pages ? "SCHEDA  " : "SCHEDA ") + number, kLabelColumn), "page label") +
         std::string(kLabelTail);
}

void title_box(std::vector<std::string>& w, const SheetTitle& t, size_t page, size_t pages) {
  w.emplace_back(kTitleRule);
  w.push_back(page_label(page, pages));
  const std::array<std::string, 3> first = {std::string(kTrainPrefix) + t.train_number,
                                            std::string(kFromPrefix) + t.from, t.category};
  w.push_back(fitted(format_table_row(" ", kTitleTrainColumns, first), "title: train, departure"));
  const std::array<std::string, 2> second = {std::string(kToPrefix) + t.to, t.braked_mass};
  w.push_back(fitted(format_table_row(" |___________________", kTitleArrivalColumns, second), "title: arrival"));
  w.emplace_back(kTitleClose);
}

void mass_boxes(std::vector<std::string>& w, const SheetTitle& t) {
  w.emplace_back(kBoxRule);
  w.emplace_back(kBoxHeading);
  const std::array<std::string, 3> cells = {t.classification, "", t.locked_mass};
  w.push_back(fitted(format_table_row(" ", kBoxColumns, cells), "classification or locked mass") +
              std::string(kBoxTail));
  w.emplace_back(kBoxClose);
}

void table_head(std::vector<std::string>& w, size_t page) {
  w.emplace_back(kTableRule);
  w.emplace_back(page == 0 ? kHeadingFirstPage : kHeadingOtherPages);
  w.emplace_back(kHeadingSecondLine);
  w.emplace_back(kBodyRule);
}

const std::string& empty_row() {
  static const std::string row = fitted(format_sheet_row(SheetRow{}), "empty row");
  return row;
}

// One page of the run: its entries, then empty rows.
void run_page(std::vector<std::string>& w, const SheetTitle& t, size_t page, size_t pages,
              std::span<const TimetableEntry> entries, std::string_view footnote) {
  title_box(w, t, page, pages);
  mass_boxes(w, t);
  w.emplace_back();
  table_head(w, page);
  for (size_t i = 0; i < entries.size(); ++i) {
    SheetRow row = entries[i].row;
    if (i == 0) {
      // The first location of a page always shows the speeds in force.
      row.speed_limit = entries[i].in_force.limit;
      row.running_speed = entries[i].in_force.running;
      row.further_speed = entries[i].in_force.further;
    }
    w.push_back(fitted(format_sheet_row(row), "body row"));
  }
  for (size_t i = entries.size(); i < static_cast<size_t>(kBodyRows); ++i) w.push_back(empty_row());
  w.emplace_back(kBodyRule);
  // The footnote; on the pages before the last the line keeps a trailing space.
  const bool last = page + 1 == pages;
  std::string note;
  if (!footnote.empty()) {
    note += ' ';
    note += footnote;
    if (!last) note += ' ';
  }
  w.push_back(std::move(note));
}

void blank_page(std::vector<std::string>& w, size_t pages) {
  const SheetTitle t = blank_title();
  title_box(w, t, pages, pages + 1);
  mass_boxes(w, t);
  w.emplace_back();
  table_head(w, pages);
  for (int i = 0; i < kBlankBodyRows; ++i) w.push_back(empty_row());
  w.emplace_back(kBodyRule);
}

void blank_lines(std::vector<std::string>& w, int n) {
  for (int i = 0; i < n; ++i) w.emplace_back();
}

}  // namespace

SheetTitle blank_title() { return {"xxxxx", "xxxxxx", "xxxxxx", "Vxxx C", "xxx%", "xxx", "xxxT"}; }

size_t run_pages(size_t entries) {
  const size_t first = kBodyRows;
  const size_t later = kBodyRows - 1;
  return entries <= first ? 1 : 1 + (entries - first + later - 1) / later;
}

std::vector<std::string> layout_timetable_sheet(const SheetTitle& title, std::span<const TimetableEntry> entries,
                                                std::string_view footnote, CutLog& cuts) {
  const SheetTitle t = fitted_title(title, cuts);
  // Each row is fitted once, so that a value cut on the row that ends a page
  // is logged once though the next page repeats it.
  std::vector<TimetableEntry> rows(entries.begin(), entries.end());
  for (TimetableEntry& e : rows) {
    e.row = fitted_row(std::move(e.row), cuts);
    // The speeds in force were logged on the row where their limit starts.
    for (int* v : {&e.in_force.limit, &e.in_force.running, &e.in_force.further}) {
      *v = std::clamp(*v, -99, kHighestSheetSpeed);
    }
  }
  const std::string note = cuts.text(footnote, kSheetWidth - 2, "footnote");
  const size_t pages = run_pages(rows.size());
  std::vector<std::string> w;
  w.reserve(pages * 51 + 52);
  blank_lines(w, 3);
  const std::span<const TimetableEntry> all(rows);
  for (size_t page = 0; page < pages; ++page) {
    const size_t first = page == 0 ? 0 : page * (kBodyRows - 1);
    const size_t count = std::min(all.size() - std::min(first, all.size()), static_cast<size_t>(kBodyRows));
    run_page(w, t, page, pages, all.subspan(std::min(first, all.size()), count), note);
    // The separator: 81 dots after the first page, 72 after the others; the
    // last page of the run has one empty line less around it.
    const bool last = page + 1 == pages;
    blank_lines(w, last ? 2 : 3);
    w.emplace_back(page == 0 ? 81 : 72, '.');
    blank_lines(w, last ? 1 : 2);
  }
  blank_page(w, pages);
  blank_lines(w, 2);
  return w;
}

}  // namespace scenario
