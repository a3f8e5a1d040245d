// The round trip over generated scenarios: a seeded generator writes small
// valid scenarios (curves of every class and side, montagne with markers,
// stations of every zone rule, signals over station markers and before
// them, slowdowns with signals around them, code reductions beside the
// change points of the cab-code pass), each is compiled, decompiled and
// compiled again, and the bytes must be the same.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "compiler/route_model.h"
#include "tests/tools/decompile/decompile_round_trip.h"

namespace scenario::testing {
namespace {

constexpr int kCases = 500;
constexpr uint32_t kSeed = 20240611;

// What the accepted cases held, to show the generator reaches every case.
struct Coverage {
  std::set<std::string> curve_keywords;
  std::set<int> station_kinds;
  int montagne_with_markers = 0;
  int codes_beside_pass = 0;
  int stations_after_signals = 0;
};

class Generator {
 public:
  explicit Generator(uint32_t seed) : rng_(seed) {}

  struct Scenario {
    std::string line, train;
  };

  Scenario next(Coverage& seen) {
    line_.clear();
    general_.clear();
    train_head_.clear();
    stations_.clear();
    signals_.clear();
    others_.clear();
    used_.clear();
    const int32_t length = 50 * pick(300, 700);  // 15 to 35 km
    const int64_t cells = grid_end_for(length);
    general(length);
    curves(length, seen);
    gradients(length);
    montagne(length, seen);
    train_values(length);
    // Scenes along the line, each on cells of its own.
    int64_t c = 40;
    while (c < cells - 220) {
      switch (pick(0, 3)) {
        case 0:
          c = signal_scene(c, seen);
          break;
        case 1:
          c = station_scene(c, seen);
          break;
        default:
          c = slowdown_scene(c, seen);
          break;
      }
    }
    boards(cells);
    Scenario s;
    s.line = "[generale]\r\n" + general_ + "[curve]\r\n" + line_ + "[fine]\r\n";
    s.train = "[generale]\r\n" + train_head_;
    // Signals interleaved with the stations, which keep their order.
    size_t k = 0;
    for (const std::string& st : stations_) {
      while (k < signals_.size() && pick(0, 3) == 0) s.train += signals_[k++];
      s.train += st;
    }
    while (k < signals_.size()) s.train += signals_[k++];
    s.train += others_ + "[fine]\r\n";
    return s;
  }

 private:
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  static std::string n(int64_t v) { return std::to_string(v); }
  void row(std::string& to, const std::string& keyword, std::initializer_list<int64_t> values,
           const std::string& text = "") {
    to += keyword;
    for (int64_t v : values) to += ", " + n(v);
    if (!text.empty()) to += ", " + text;
    to += "\r\n";
  }
  bool take(int64_t first, int64_t last) {
    for (int64_t i = first; i <= last; ++i)
      if (used_.count(i)) return false;
    for (int64_t i = first; i <= last; ++i) used_.insert(i);
    return true;
  }

  void general(int32_t length) {
    row(general_, "lunghezza percorso", {length});
    const char* refs[] = {"progressiva chilometrica uno", "progressiva chilometrica due",
                          "progressiva chilometrica tre"};
    for (const char* r : refs)
      if (pick(0, 1)) row(general_, r, {50 * pick(0, 400), 50 * pick(0, 4000), pick(0, 1)});
    row(general_, "sfondo uno", {pick(-5, 200000)});
    row(general_, "sfondo due", {pick(0, 3)});
    row(general_, "sfondo tre", {pick(0, 3)});
    row(general_, pick(0, 1) ? "ripetizione segnali 4 codici" : "ripetizione segnali 9 codici",
        {50 * pick(0, 100), pick(0, 4) == 0 ? 0 : 50 * pick(100, 600)});
  }

  void curves(int32_t length, Coverage& seen) {
    int32_t at = pick(50, 400);
    for (int i = 0; at < length + 6000; ++i) {
      // The first twelve go through every class and side.
      const int kind = i < 12 ? i : pick(0, 11);
      const std::string keyword = std::string("curva") + (kind < 6 ? 'd' : 's') + char('1' + kind % 6);
      const int32_t len = pick(1, 600);
      row(line_, keyword, {at, len});
      seen.curve_keywords.insert(keyword);
      at += len + (pick(0, 3) == 0 ? 0 : pick(1, 1500));
    }
  }

  void gradients(int32_t length) {
    line_ += "[pendenze]\r\n";
    for (int32_t at = 0; at < length; at += 50 * pick(1, 60)) row(line_, "pendenza", {at, pick(-40, 40)});
  }

  void montagne(int32_t length, Coverage& seen) {
    line_ += "[montagne]\r\n";
    int32_t at = 50 * pick(2, 100);
    while (at < length) {
      const int32_t end = at + 50 * pick(1, 40);
      const int type = pick(0, 1) ? pick(1, 9) : pick(11, 19);
      if (type > 10 && end - at >= 200) ++seen.montagne_with_markers;
      row(line_, "montagna", {at, end, type});
      at = end + 50 * (pick(0, 2) == 0 ? pick(0, 3) : pick(4, 100));
    }
  }

  void train_values(int32_t length) {
    row(train_head_, "numero vetture", {pick(1, 20)});
    row(train_head_, "percentuale massa frenata", {pick(50, 200)});
    row(train_head_, "sabbia", {pick(0, 500)});
    row(train_head_, "orologio", {pick(0, 23), pick(0, 59), pick(0, 59)});
    for (int32_t at = 0; at < length; at += 50 * pick(4, 200)) row(train_head_, "velocita", {at, 5 * pick(6, 40)});
    for (int32_t at = 0; at < length; at += 50 * pick(4, 200)) row(train_head_, "aderenza", {at, pick(60, 100)});
  }

  std::string signal_row(int64_t cell) {
    std::string s;
    const int sx = pick(0, 2);
    const int tempo = std::array{0, 0, 50, 101, 180, 255}[static_cast<size_t>(pick(0, 5))];
    row(s, "segnale",
        {(cell - 1) * 50, sx, pick(0, 9), pick(0, 9), pick(0, 9), pick(0, 9), pick(0, 2), pick(0, 9), pick(0, 9),
         pick(0, 9), tempo});
    return s;
  }

  int64_t signal_scene(int64_t c, Coverage&) {
    const int64_t s = c + pick(2, 20);
    if (take(s - 1, s)) signals_.push_back(signal_row(s));
    if (pick(0, 2) == 0 && take(s + 3, s + 3)) row(others_, "abbattimento", {(s + 3) * 50, pick(-1, 1) * 280});
    return s + pick(1, 10);
  }

  // A station of a random kind; half of the time a signal whose markers
  // fall on the station's, written before or after it.
  int64_t station_scene(int64_t c, Coverage& seen) {
    static constexpr int kKinds[] = {2, 4, 5, 6, 7, 8, 11, 12, 22, 25, 26, 28};
    const int kind = kKinds[pick(0, 11)];
    const int64_t p = (c + 20) * 50;
    const int length = 100 * pick(2, 8);
    std::string st;
    row(st, "stazione",
        {p, kind, length, pick(0, 1), pick(0, 1), pick(0, 1), pick(0, 4), pick(0, 1), pick(0, 1), pick(0, 4),
         pick(0, 5), pick(0, 1), pick(0, 1), pick(0, 23), pick(0, 59), pick(0, 59)},
        "Stazione " + n(stations_.size() + 1));
    seen.station_kinds.insert(kind);
    for (int64_t i = c; i <= c + 60; ++i) used_.insert(i);
    if (pick(0, 1) == 0) {
      // Over the approach markers before the stop cell, one zone length on.
      const int64_t sig = c + 20 + length / 50 + pick(1, 6);
      used_.insert(sig);
      if (pick(0, 1) == 0) {
        ++seen.stations_after_signals;
        signals_.push_back(signal_row(sig));  // interleaved before the station when the draw says so
      } else {
        stations_.push_back(st);
        stations_.back() += signal_row(sig);  // written right after the station
        return c + 70;
      }
    }
    stations_.push_back(st);
    return c + 70;
  }

  // A slowdown with a signal in the 20 cells before its warning board
  // (sometimes with code reductions on the cells before it) and one just
  // after its end.
  int64_t slowdown_scene(int64_t c, Coverage& seen) {
    const int64_t start = c + 40;
    const int64_t cells = pick(0, 5) == 0 ? 0 : pick(2, 24);
    const int64_t x = (start - 1) * 50;
    const int v = std::array{30, 40, 60, 80, 100, 120}[static_cast<size_t>(pick(0, 5))];
    row(others_, "rallentamento", {x, v, cells == 0 ? 10 : cells * 50, pick(0, 1), pick(0, 1), pick(0, 1) * 25});
    const int64_t board = start - 24;
    const int64_t sig = board - pick(6, 15);
    signals_.push_back(signal_row(sig));
    if (pick(0, 1) == 0) {
      row(others_, "abbattimento", {(sig - 1) * 50, 270});
      ++seen.codes_beside_pass;
      if (pick(0, 1) == 0) row(others_, "abbattimento", {(sig - 2) * 50, pick(0, 1) ? 120 : 280});
    }
    const int64_t end = start + cells;
    signals_.push_back(signal_row(end + pick(2, 10)));
    for (int64_t i = c; i <= end + 14; ++i) used_.insert(i);
    return end + 15;
  }

  void boards(int64_t cells) {
    line_ += "[cartelli]\r\n";
    std::string signs = "[indicazioni]\r\n";
    for (int i = 0; i < 8; ++i) {
      const int64_t cell = pick(3, static_cast<int>(cells) - 3);
      if (!take(cell, cell)) continue;
      if (pick(0, 1))
        row(line_, "indicatori_vmax",
            {(cell - 1) * 50, 5 * pick(0, 40), 5 * pick(0, 40), 5 * pick(0, 40), pick(0, 9), 5 * pick(0, 40),
             5 * pick(0, 40), 5 * pick(0, 40), pick(0, 9)});
      else
        row(signs, "cartello_indicatore", {(cell - 1) * 50}, "(Km " + n(cell) + ")(\xB0)");
    }
    line_ += signs;
  }

  std::mt19937 rng_;
  std::string line_, general_, train_head_, others_;
  std::vector<std::string> stations_, signals_;
  std::set<int64_t> used_;
};

TEST(DecompileProperty, GeneratedScenariosComeBackByteForByte) {
  Generator gen(kSeed);
  Coverage seen;
  int accepted = 0;
  int drawn = 0;
  while (accepted < kCases && drawn < 20 * kCases) {
    ++drawn;
    Coverage mine;
    const Generator::Scenario s = gen.next(mine);
    // Only scenarios the compiler takes without an error count.
    const CompiledFiles f = compile_files(s.line, s.train, accepted % 2 == 0);
    if (!f.written || f.error_code != 0) continue;
    ++accepted;
    seen.curve_keywords.insert(mine.curve_keywords.begin(), mine.curve_keywords.end());
    seen.station_kinds.insert(mine.station_kinds.begin(), mine.station_kinds.end());
    seen.montagne_with_markers += mine.montagne_with_markers;
    seen.codes_beside_pass += mine.codes_beside_pass;
    seen.stations_after_signals += mine.stations_after_signals;
    const RoundTrip r = round_trip(f);
    ASSERT_TRUE(r.result.exact) << "case " << drawn << "\n" << unexplained(r.result) << s.line << s.train;
    ASSERT_EQ(r.again, f) << "case " << drawn;
  }
  EXPECT_EQ(accepted, kCases) << "of " << drawn << " drawn";
  EXPECT_EQ(seen.curve_keywords.size(), 12u);
  EXPECT_EQ(seen.station_kinds.size(), 12u);
  EXPECT_GT(seen.montagne_with_markers, 0);
  EXPECT_GT(seen.codes_beside_pass, 0);
  EXPECT_GT(seen.stations_after_signals, 0);
}

}  // namespace
}  // namespace scenario::testing
