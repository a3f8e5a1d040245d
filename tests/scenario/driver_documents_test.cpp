// The driver documents of small scenarios: each keeps the layout of the
// built-in documents whatever its run (pages, continuation rows, numbering,
// bars and widths), and its rows are those worked out by hand from its
// records; values that do not fit are cut to fit and logged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario/driver_documents.h"
#include "scenario/slowdown_order.h"
#include "tests/scenario/document_layout.h"

namespace scenario {
namespace {

using testing::check_order_layout;
using testing::check_sheet_layout;

int32_t at(int h, int m, int s = 0) { return (h * 60 + m) * 60 + s; }

StationFact station(int32_t position, std::string name, int32_t time, int kind = 8) {
  return {position, kind, 400, time, std::move(name)};
}

std::string two_digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

TrainFacts sixty_stations() {
  TrainFacts f;
  for (int i = 0; i < 60; ++i) f.stations.push_back(station(i * 5000, "S" + two_digits(i + 1), at(8, i)));
  f.speed_limits = {{0, 160}};
  return f;
}

TrainFacts slowdowns(int n) {
  TrainFacts f;
  f.stations = {station(0, "Alfa", at(8, 0)), station(100000, "Beta", at(9, 0))};
  f.speed_limits = {{0, 100}};
  for (int i = 0; i < n; ++i) f.slowdowns.push_back({5000 + i * 3000, 60, 300, i % 2 == 1, false, 0});
  return f;
}

struct Case {
  std::string name;
  TrainFacts facts;
  std::vector<KilometreStretch> posts;
  std::vector<size_t> filled_by_page;          // filled rows of each page of the run
  std::vector<std::string> first_page;         // its first rows, as worked out by hand
  size_t slowdown_rows = 0;
  std::vector<std::string> order;              // the order's first rows, by hand
};

std::vector<Case> cases() {
  std::vector<Case> c;
  {
    Case k{"one station", {}, {}, {1}, {}, 0, {}};
    k.facts.stations = {station(0, "Alfa", at(8, 0))};
    k.facts.speed_limits = {{0, 100}};
    k.first_page = {" | 100 | 100 |   0.000  | 100 | Alfa                       |      8.00      |     |"};
    c.push_back(k);
  }
  {
    Case k{"passing places", {}, {}, {3}, {}, 0, {}};
    k.facts.stations = {station(0, "Alfa", at(8, 0)), station(5000, "Beta", at(8, 4, 30), 25),
                        station(10000, "Gamma", at(8, 9))};
    k.facts.speed_limits = {{0, 120}};
    k.first_page = {
        " | 120 | 120 |   0.000  | 120 | Alfa                       |      8.00      |     |",
        " |     |     |   5.000  |     | Beta                       |     (8.04)     |     |",
        " |     |     |  10.000  |     | Gamma                      |      8.09      |     |",
    };
    c.push_back(k);
  }
  {
    Case k{"60 stations over several pages", sixty_stations(), {}, {29, 29, 4}, {}, 0, {}};
    k.first_page = {" | 160 | 160 |   0.000  | 150 | S01                        |      8.00      |     |",
                    " |     |     |   5.000  |     | S02                        |      8.01      |     |"};
    c.push_back(k);
  }
  {
    Case k{"a speed change at a station's kilometre", {}, {}, {3}, {}, 0, {}};
    k.facts.stations = {station(0, "Alfa", at(8, 0)), station(6000, "Beta", at(8, 5))};
    k.facts.speed_limits = {{0, 80}, {3000, 100}, {6000, 130}};
    k.first_page = {
        " |  80 |  80 |   0.000  |  80 | Alfa                       |      8.00      |     |",
        " | 100 | 100 |   3.000  | 100 | Cippo Km.3,000             |                |     |",
        " | 130 | 130 |   6.000  | 130 | Beta                       |      8.05      |     |",
    };
    c.push_back(k);
  }
  {
    Case k{"kilometre posts that run down", {}, {{0, 1000000, 50000, -1}}, {3}, {}, 1, {}};
    k.facts.stations = {station(0, "Alfa", at(8, 0)), station(20000, "Beta", at(8, 15))};
    k.facts.speed_limits = {{0, 100}, {12500, 140}};
    k.facts.slowdowns = {{9250, 60, 500, false, false, 0}};
    k.first_page = {
        " | 100 | 100 |  50.000  | 100 | Alfa                       |      8.00      |     |",
        " | 140 | 140 |  37.500  | 140 | Cippo Km.37,500            |                |     |",
        " |     |     |  30.000  |     | Beta                       |      8.15      |     |",
    };
    // Counting down, the post passed before 40.750 is kilometre 41.
    k.order = {" | 1 | Alfa - Beta                |     41     |    60    |   500   |     ---    |"};
    c.push_back(k);
  }
  {
    Case k{"no slowdown", {}, {}, {2}, {}, 0, {}};
    k.facts.stations = {station(0, "Alfa", at(8, 0)), station(7000, "Beta", at(8, 6))};
    k.facts.speed_limits = {{0, 100}};
    c.push_back(k);
  }
  {
    Case k{"25 slowdowns", slowdowns(25), {}, {2}, {}, 25, {}};
    k.order = {" | 1 | Alfa - Beta                |      5     |    60    |   300   |     ---    |",
               " | 2 | Alfa - Beta                |      8     |    60    |   300   |      A     |"};
    c.push_back(k);
  }
  return c;
}

TEST(DriverDocuments, SmallScenariosKeepTheLayoutAndGiveTheirRows) {
  for (const Case& k : cases()) {
    SCOPED_TRACE(k.name);
    const DocumentLines d = document_lines({"Prova", "42", k.facts, k.posts}, DocumentSettings{});
    EXPECT_TRUE(d.cuts.empty());
    const auto sheet = check_sheet_layout(d.sheet);
    std::vector<size_t> filled;
    for (const auto& page : sheet.page_rows) filled.push_back(page.size());
    EXPECT_EQ(filled, k.filled_by_page);
    for (size_t i = 0; i < k.first_page.size() && !sheet.page_rows.empty(); ++i) {
      ASSERT_LT(i, sheet.page_rows[0].size());
      EXPECT_EQ(sheet.page_rows[0][i], k.first_page[i]);
    }
    const auto order = check_order_layout(d.order);
    EXPECT_EQ(order.size(), k.slowdown_rows);
    for (size_t i = 0; i < k.order.size() && i < order.size(); ++i) EXPECT_EQ(order[i], k.order[i]);
  }
}

TEST(DriverDocuments, TitleAndNotesFollowTheSourcesWithoutSettings) {
  TrainFacts f;
  f.braked_mass_percent = 115;
  f.stations = {station(0, "Alfa", at(8, 0)), station(5000, "Beta", at(8, 4), 25), station(10500, "Gamma", at(8, 9))};
  f.speed_limits = {{0, 120}, {2000, 140}};
  f.slowdowns = {{3000, 60, 300, true, false, 0}};
  const DocumentLines d = document_lines({"Prova", "42", f, {}}, DocumentSettings{});
  ASSERT_GT(d.sheet.size(), 10u);
  // Category from the highest limit, braked mass from the train source.
  EXPECT_EQ(d.sheet[5], " |   TRENO n.42      |                   da: Alfa                  |    V140 C    |");
  EXPECT_EQ(d.sheet[6], " |___________________|                    a: Gamma                 |     115%     |");
  EXPECT_EQ(d.sheet[10], " |                   |              |                   |       ");
  ASSERT_EQ(d.order.size(), 48u);
  EXPECT_EQ(d.order[4], "  Linea  Alfa - Gamma");
  EXPECT_EQ(d.order[6], "  Si ordina al macchinista del treno 42 di effettuare i seguenti rallentamenti");
  const std::vector<std::string> notes = {
      "Scenario Alfa - Gamma, treno 42: versione aggiornata.",
      "",
      "",
      "Il treno 42 parte da Alfa alle 8.00 e arriva a Gamma alle 8.09: 10,5 km, 3 località di servizio di cui 2 "
      "fermate, 1 rallentamento.",
      "",
      "",
      "",
      "",
      "",
  };
  EXPECT_EQ(d.notes, notes);
}

TEST(DriverDocuments, SettingsFillWhatTheSourcesDoNotHold) {
  TrainFacts f = slowdowns(2);
  f.stations.insert(f.stations.begin() + 1, station(4000, "Passo", at(8, 3), 30));
  DocumentSettings s;
  s.classification = "REGIONALE";
  s.locked_mass = "300T";
  s.category = "V120 B";
  s.top_speed = 90;
  s.speed_without_repetition = 80;
  s.recoveries = {{"Beta", 15}};
  s.prescriptions = {{2, "B-C"}};
  s.footnote = "Nota.";
  s.author = "Chi";
  const DocumentLines d = document_lines({"Prova", "42", f, {}}, s);
  EXPECT_EQ(d.sheet[5], " |   TRENO n.42      |                   da: Alfa                  |    V120 B    |");
  EXPECT_EQ(d.sheet[10], " |     REGIONALE     |              |        300T       |       ");
  EXPECT_EQ(d.sheet[17], " | 100 |  90 |   0.000  |  80 | Alfa                       |      8.00      |     |");
  EXPECT_EQ(d.sheet[19], " |     |     | 100.000  |     | Beta                       |      9.00      | 1.5 |");
  EXPECT_EQ(d.sheet[47], " Nota.");  // the only page of the run is the last: no trailing space
  ASSERT_EQ(d.order.size(), 48u);
  EXPECT_EQ(d.order[13], " | 2 | Passo - Beta               |      8     |    60    |   300   |    A-B-C   |");
  // B names the last station before the slowdown where the train stops.
  EXPECT_EQ(d.order[43], " B - Prescrizione notificata con modulo M. 40 nella stazione di Alfa");
  EXPECT_EQ(d.notes.back(), "Autore dello scenario: Chi");
}

TEST(DriverDocuments, ValuesThatDoNotFitAreCutAndLogged) {
  struct CutCase {
    std::string name;
    TrainFacts facts;
    DocumentCut cut;  // the first cut
  };
  TrainFacts long_name = slowdowns(0);
  long_name.stations.insert(long_name.stations.begin() + 1,
                            station(50000, "Stazione dal nome lunghissimo oltre", at(8, 30)));
  TrainFacts fast = slowdowns(0);
  fast.speed_limits.push_back({20000, 1200});
  TrainFacts slow_order = slowdowns(1);
  slow_order.slowdowns[0].speed = 1500;
  const std::vector<CutCase> table = {
      {"a station name over 27 characters", long_name,
       {CutKind::kText, "timetable sheet", "station name", "Stazione dal nome lunghissimo oltre",
        "Stazione dal nome lunghissi"}},
      {"a speed over 999", fast, {CutKind::kNumber, "timetable sheet", "speed", "1200", "999"}},
      {"a slowdown's speed over 999", slow_order, {CutKind::kNumber, "slowdown order", "slowdown speed", "1500", "999"}},
      {"more slowdowns than rows", slowdowns(30), {CutKind::kRowsLeftOff, "slowdown order", "slowdowns", "30", "27"}},
  };
  for (const CutCase& k : table) {
    SCOPED_TRACE(k.name);
    const DocumentLines d = document_lines({"Prova", "42", k.facts, {}}, DocumentSettings{});
    ASSERT_FALSE(d.cuts.empty());
    EXPECT_EQ(d.cuts.front(), k.cut);
    check_sheet_layout(d.sheet);
    check_order_layout(d.order);
  }
}

}  // namespace
}  // namespace scenario
