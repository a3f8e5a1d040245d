#include "scenario/slowdown_order.h"

#include "scenario/line_list.h"

namespace scenario {

namespace {

constexpr std::string_view kTitle = "                                Modulo M. 3";
constexpr std::string_view kHeading = "                           ORDINE DI RALLENTAMENTO";
constexpr std::string_view kLineLead = "  Linea  ";
constexpr std::string_view kOrderLead = "  Si ordina al macchinista del treno ";
constexpr std::string_view kOrderTail = " di effettuare i seguenti rallentamenti";
constexpr std::string_view kTableHead[] = {
    " |   |                            |Inizio dopo |          |         |            |",
    " | N.|      FRA LE STAZIONI       | il cippo   | Velocità |Lunghezza|Prescrizioni|",
    " |   |   (o nelle Stazioni di)    |chilometrico|          |  metri  | specifiche |",
};
constexpr std::string_view kTableRule =
    " |___|____________________________|____________|__________|_________|____________|";
constexpr std::string_view kPrescriptionsTitle = "              Prescrizioni specifiche";
constexpr std::string_view kPrescriptionA = "A - Da rispettare con tutto il treno (per i treni viaggiatori)";
constexpr std::string_view kPrescriptionB = " B - Prescrizione notificata con modulo M. 40 nella stazione di ";
constexpr std::string_view kPrescriptionsCtoE[] = {
    " C - Da rispettare dalle ore 07.30 alle ore 20.30 di tutti",
    "     i giorni esclusi i FESTIVI e i PREFESTIVI",
    " D - Rallentamento N. ... e N. ...  sono contigui",
    " E - Segnale di avviso non preceduto da tavole distanziometriche",
};
constexpr std::string_view kNoPrescriptions = "---";

// The stations a stretch lies between, or the one station it lies in.
std::string between_stations(const TrainFacts& f, int64_t start, int64_t end) {
  const StationFact* before = nullptr;
  const StationFact* after = nullptr;
  for (const StationFact& s : f.stations) {
    if (start >= int64_t{s.position} - s.length / 2 && end <= int64_t{s.position} + s.length / 2) return s.name;
    if (s.position <= start) before = &s;
    if (s.position >= end && !after) after = &s;
  }
  if (before && after) return before->name + " - " + after->name;
  if (before) return before->name;
  if (after) return after->name;
  return {};
}

// The widest line of the order.
constexpr int kOrderWidth = 83;

int room_after(std::string_view lead, std::string_view tail = {}) {
  return kOrderWidth - static_cast<int>(lead.size() + tail.size());
}

std::string prescriptions_for(const SlowdownFact& s, int number, std::span<const PrescriptionSetting> settings) {
  std::string letters = s.whole_train ? "A" : "";
  for (const PrescriptionSetting& p : settings) {
    if (p.slowdown != number) continue;
    if (!letters.empty()) letters += '-';
    letters += p.letters;
  }
  return letters;
}

SlowdownRow fitted_row(SlowdownRow r, CutLog& cuts) {
  r.between = cuts.text(r.between, cell_room(kSlowdownColumns[1]), "stations of a slowdown");
  r.speed = static_cast<int>(cuts.number(r.speed, -99, kHighestSlowdownSpeed, "slowdown speed"));
  r.length = static_cast<int32_t>(cuts.number(r.length, -99999999, 999999999, "slowdown length"));
  r.prescriptions = cuts.text(r.prescriptions, cell_room(kSlowdownColumns[5]), "prescriptions");
  return r;
}

}  // namespace

int32_t post_before(const std::vector<KilometreStretch>& posts, int32_t position) {
  const int64_t km = kilometre_reading(posts, position);
  const bool down = !posts.empty() && kilometre_stretch_at(posts, position).direction < 0;
  // Counting up, the post before is the whole kilometre below; counting
  // down, the one above.
  const int64_t post = down ? (km >= 0 ? (km + 999) / 1000 : -(-km / 1000))
                            : (km >= 0 ? km / 1000 : -((-km + 999) / 1000));
  return static_cast<int32_t>(post);
}

std::optional<std::string> format_slowdown_row(const std::optional<SlowdownRow>& row) {
  std::array<std::string, 6> cells;
  if (row) {
    cells = {
        std::to_string(row->number),  row->between,
        std::to_string(row->post_km), std::to_string(row->speed),
        std::to_string(row->length),  row->prescriptions.empty() ? std::string(kNoPrescriptions) : row->prescriptions};
  }
  return format_table_row(" ", kSlowdownColumns, cells);
}

std::vector<SlowdownRow> slowdown_rows(const TrainFacts& facts, const std::vector<KilometreStretch>& posts,
                                       std::span<const PrescriptionSetting> prescriptions) {
  std::vector<SlowdownRow> rows;
  rows.reserve(facts.slowdowns.size());
  int number = 1;
  for (const SlowdownFact& s : facts.slowdowns) {
    rows.push_back({number, between_stations(facts, s.position, int64_t{s.position} + s.length), post_before(posts, s.position),
                    s.speed, s.length, prescriptions_for(s, number, prescriptions)});
    ++number;
  }
  return rows;
}

std::string notice_station(const TrainFacts& facts, std::span<const SlowdownRow> rows) {
  std::string station;
  for (const SlowdownRow& r : rows) {
    if (r.prescriptions.find('B') == std::string::npos) continue;
    const int32_t start = facts.slowdowns[static_cast<size_t>(r.number - 1)].position;
    for (const StationFact& s : facts.stations) {
      if (s.position <= start && s.is_stop()) station = s.name;
    }
  }
  return station;
}

std::string line_name(const TrainFacts& facts, const DocumentSettings& settings) {
  if (settings.line_name) return *settings.line_name;
  if (facts.stations.empty()) return {};
  if (facts.stations.size() == 1) return facts.stations.front().name;
  return facts.stations.front().name + " - " + facts.stations.back().name;
}

std::vector<std::string> layout_slowdown_order(std::string_view line_name, std::string_view train_number,
                                               std::span<const SlowdownRow> rows, std::string_view notice_station,
                                               CutLog& cuts) {
  cuts.rows_left_off(rows.size(), static_cast<size_t>(kSlowdownTableRows), "slowdowns");
  std::vector<std::string> lines;
  lines.reserve(kSlowdownOrderLines);
  lines.emplace_back();
  lines.emplace_back(kTitle);
  lines.emplace_back(kHeading);
  lines.push_back(" " + std::string(80, '_'));
  lines.push_back(std::string(kLineLead) + cuts.text(line_name, room_after(kLineLead), "line name"));
  lines.emplace_back();
  lines.push_back(std::string(kOrderLead) + cuts.text(train_number, room_after(kOrderLead, kOrderTail), "train number") +
                  std::string(kOrderTail));
  lines.push_back("  " + std::string(79, '_'));
  for (std::string_view h : kTableHead) lines.emplace_back(h);
  lines.emplace_back(kTableRule);
  for (int i = 0; i < kSlowdownTableRows; ++i) {
    std::optional<SlowdownRow> row;
    if (static_cast<size_t>(i) < rows.size()) row = fitted_row(rows[static_cast<size_t>(i)], cuts);
    auto text = format_slowdown_row(row);
    if (!text) built_in_document_fault("slowdown order", "a fitted row does not fit the table");
    lines.push_back(std::move(*text));
  }
  lines.emplace_back(kTableRule);
  lines.emplace_back();
  lines.emplace_back(kPrescriptionsTitle);
  lines.emplace_back(kPrescriptionA);
  lines.push_back(std::string(kPrescriptionB) +
                  cuts.text(notice_station, room_after(kPrescriptionB), "station of prescription B"));
  for (std::string_view p : kPrescriptionsCtoE) lines.emplace_back(p);
  return lines;
}

}  // namespace scenario
