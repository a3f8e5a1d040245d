// Whatever the run, the documents keep their layout: trains drawn at random
// (from a fixed seed, so a failure comes back) with any number of stations,
// limits and slowdowns, names of any length, speeds and kilometres beyond
// what the columns show, posts that count up or down, and settings of any
// width. Every line keeps its width and its bars, the pages their rows and
// numbering, the order its 48 lines; every station shows, in order, as far
// as its column holds it; and a document cuts only what it says it cut.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "scenario/document_cuts.h"
#include "scenario/driver_documents.h"
#include "tests/scenario/document_layout.h"

namespace scenario {
namespace {

using testing::check_order_layout;
using testing::check_sheet_layout;
using testing::table_cells;

class Draw {
 public:
  explicit Draw(uint32_t seed) : rng_(seed) {}
  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  bool chance(int percent) { return between(1, 100) <= percent; }
  std::string name(int longest) {
    static const char* const kPieces[] = {"a", "e", "o", "r", "n", "t", " ", "à", "è", "'", "S", "M"};
    std::string n = "S";
    const int length = between(0, longest);
    for (int i = 0; i < length; ++i) n += kPieces[between(0, 11)];
    while (n.back() == ' ') n.pop_back();
    return n;
  }

 private:
  std::mt19937 rng_;
};

TrainFacts drawn_train(Draw& d) {
  TrainFacts f;
  f.braked_mass_percent = d.between(0, 200);
  int32_t at = d.between(0, 2000);
  const int stations = d.between(0, 90);
  for (int i = 0; i < stations; ++i) {
    at += d.between(0, 30000);
    const int kinds[] = {1, 2, 5, 8, 25, 30};
    f.stations.push_back({at, kinds[d.between(0, 5)], 100 * d.between(1, 10),
                          d.chance(10) ? 0 : d.between(0, 200000), d.name(d.chance(10) ? 40 : 20)});
  }
  int32_t limit_at = 0;
  const int limits = d.between(0, 40);
  for (int i = 0; i < limits; ++i) {
    // Some limits start where a station stands.
    limit_at = !f.stations.empty() && d.chance(20) ? f.stations[static_cast<size_t>(d.between(0, stations - 1))].position
                                                   : limit_at + d.between(0, 40000);
    f.speed_limits.push_back({limit_at, d.chance(5) ? d.between(1000, 5000) : d.between(10, 300)});
  }
  const int slowdowns = d.chance(10) ? d.between(28, 40) : d.between(0, 27);
  for (int i = 0; i < slowdowns; ++i) {
    f.slowdowns.push_back({d.between(0, at + 1000), d.chance(5) ? d.between(1000, 3000) : d.between(10, 150),
                           d.between(50, 5000), d.chance(50), d.chance(50), 0});
  }
  return f;
}

std::vector<KilometreStretch> drawn_posts(Draw& d) {
  if (d.chance(30)) return {};
  const int64_t extent = 2000000;
  const int64_t junction = d.between(0, 300000);
  std::vector<KilometreStretch> posts;
  if (junction > 0) posts.push_back({0, junction, 0, 1});
  const int64_t reading = d.chance(10) ? d.between(-1000000, 30000000) : d.between(0, 500000);
  posts.push_back({junction, extent, reading, d.chance(50) ? -1 : 1});
  return posts;
}

DocumentSettings drawn_settings(Draw& d, const TrainFacts& f) {
  DocumentSettings s;
  s.classification = d.name(d.between(0, 25));
  s.locked_mass = d.name(d.between(0, 25));
  if (d.chance(30)) s.category = d.name(15);
  if (d.chance(30)) s.top_speed = d.between(10, 400);
  for (const StationFact& st : f.stations)
    if (d.chance(20)) s.recoveries.push_back({st.name, d.between(-20, 1500)});
  if (!f.slowdowns.empty()) s.prescriptions.push_back({d.between(1, static_cast<int>(f.slowdowns.size())), d.name(14)});
  if (d.chance(50)) s.footnote = d.name(d.chance(20) ? 100 : 50);
  if (d.chance(30)) s.line_name = d.name(d.chance(20) ? 100 : 40);
  return s;
}

TEST(DocumentLayout, AnyRunKeepsTheLayoutAndCutsOnlyWhatItSays) {
  Draw d(20261213);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const TrainFacts f = drawn_train(d);
    const DocumentSources sources{"Prova", std::to_string(d.between(1, 99999)), f, drawn_posts(d)};
    const DocumentLines docs = document_lines(sources, drawn_settings(d, f));

    const auto sheet = check_sheet_layout(docs.sheet);
    check_order_layout(docs.order);
    if (::testing::Test::HasFailure()) return;

    // The stations, in order, each as far as its column holds it.
    std::vector<std::string> shown;
    for (size_t p = 0; p < sheet.page_rows.size(); ++p) {
      for (size_t i = p == 0 ? 0 : 1; i < sheet.page_rows[p].size(); ++i) {
        const std::string place = table_cells(sheet.page_rows[p][i])[4];
        if (place.rfind("Cippo Km.", 0) != 0) shown.push_back(place);
      }
    }
    std::vector<std::string> expected;
    bool cut_name = false;
    for (const StationFact& s : f.stations) {
      const std::string fits = first_characters(s.name, 27);
      cut_name = cut_name || fits != s.name;
      std::string trimmed = fits;
      while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
      expected.push_back(trimmed);
    }
    EXPECT_EQ(shown, expected);
    // A name cut in the sheet is among the cuts it reports.
    bool reported = false;
    for (const DocumentCut& c : docs.cuts) reported = reported || c.what == "station name";
    EXPECT_EQ(reported, cut_name);
    // Slowdowns past the table's rows are reported as left off.
    bool left_off = false;
    for (const DocumentCut& c : docs.cuts) left_off = left_off || c.kind == CutKind::kRowsLeftOff;
    EXPECT_EQ(left_off, f.slowdowns.size() > 27);
    if (::testing::Test::HasFailure()) return;
  }
}

}  // namespace
}  // namespace scenario
