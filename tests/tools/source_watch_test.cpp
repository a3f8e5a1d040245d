// The change detection of scenario watch on a temporary directory: real
// files written, renamed over, deleted and made again, looked at on a clock
// the test moves by hand, so that what counts as quiet or as a moment does
// not depend on how busy the machine is.
#include "tools/source_watch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace scenario::tool {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = SourceWatch::Clock;

void write_file(const fs::path& p, const std::string& text) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f << text;
}

class SourceWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("source_watch_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    line_ = dir_ / "R_linea.txt";
    train_ = dir_ / "R_1-.txt";
    write_file(line_, "[generale]\r\n");
    write_file(train_, "[generale]\r\n");
    watch_.emplace(stamps(), timing_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::vector<FileStamp> stamps() const { return {stamp_of(line_), stamp_of(train_)}; }

  // Looks at the files at the test's clock, then moves the clock on.
  WatchEvent look(std::chrono::milliseconds then = 10ms) {
    const WatchEvent e = watch_->observe(stamps(), now_);
    now_ += then;
    return e;
  }

  // Looks every 10 ms for a while and counts the rounds asked for.
  int rounds_within(std::chrono::milliseconds span) {
    int rounds = 0;
    for (auto t = 0ms; t < span; t += 10ms) rounds += look().round ? 1 : 0;
    return rounds;
  }

  WatchTiming timing_{40ms, 1500ms};
  fs::path dir_, line_, train_;
  std::optional<SourceWatch> watch_;
  Clock::time_point now_ = Clock::time_point{} + 1h;
};

TEST_F(SourceWatchTest, NothingChangedAsksForNoRound) { EXPECT_EQ(rounds_within(500ms), 0); }

TEST_F(SourceWatchTest, EachKindOfSaveGivesOneRound) {
  struct Save {
    const char* what;
    void (*save)(const fs::path& file, const fs::path& dir);
  };
  const Save saves[] = {
      {"written in place",
       [](const fs::path& f, const fs::path&) { write_file(f, "[generale]\r\nnumero vetture, 4\r\n"); }},
      {"renamed over by an editor",
       [](const fs::path& f, const fs::path& d) {
         write_file(d / "new.tmp", "[generale]\r\nnumero vetture, 5\r\n");
         fs::rename(d / "new.tmp", f);
       }},
      {"deleted and made again",
       [](const fs::path& f, const fs::path&) {
         fs::remove(f);
         write_file(f, "[generale]\r\nnumero vetture, 6\r\n");
       }},
  };
  for (const Save& s : saves) {
    s.save(train_, dir_);
    EXPECT_EQ(rounds_within(300ms), 1) << s.what;
  }
}

TEST_F(SourceWatchTest, ARenameOverWithTheSameSizeAndTimeIsStillSeen) {
  const auto before = fs::last_write_time(train_);
  write_file(dir_ / "new.tmp", "[GENERALE]\r\n");  // same size
  fs::last_write_time(dir_ / "new.tmp", before);
  fs::rename(dir_ / "new.tmp", train_);
  EXPECT_EQ(rounds_within(300ms), 1);
}

TEST_F(SourceWatchTest, ASaveInPlaceWithinOneTickOfTheFileClockIsStillSeen) {
  // Same size, same file, and the file system's clock has not moved on.
  const auto before = fs::last_write_time(train_);
  write_file(train_, "[GENERALE]\r\n");
  fs::last_write_time(train_, before);
  EXPECT_EQ(rounds_within(300ms), 1);
}

TEST_F(SourceWatchTest, ABurstOfSavesGivesOneRoundOnceQuiet) {
  int rounds = 0;
  for (int i = 0; i < 20; ++i) {
    write_file(line_, "[generale]\r\nlunghezza percorso, " + std::to_string(10000 + i) + "\r\n");
    rounds += look(20ms).round ? 1 : 0;  // each save 20 ms after the last: never quiet for 40 ms
  }
  EXPECT_EQ(rounds, 0) << "a round while the saves go on";
  EXPECT_EQ(rounds_within(300ms), 1);
}

TEST_F(SourceWatchTest, BothFilesSavedTogetherGiveOneRound) {
  write_file(line_, "[generale]\r\nlunghezza percorso, 20000\r\n");
  (void)look(5ms);
  write_file(train_, "[generale]\r\nnumero vetture, 2\r\n");
  EXPECT_EQ(rounds_within(300ms), 1);
}

TEST_F(SourceWatchTest, AFileMissingForAMomentIsWaitedForNotReported) {
  fs::remove(train_);
  WatchEvent e;
  for (auto t = 0ms; t < 500ms; t += 10ms) {
    e = look();
    EXPECT_FALSE(e.round) << "a round without the train source";
    EXPECT_TRUE(e.now_missing.empty()) << "reported within the grace time";
  }
  write_file(train_, "[generale]\r\nnumero vetture, 3\r\n");
  EXPECT_EQ(rounds_within(300ms), 1);
}

TEST_F(SourceWatchTest, AFileThatStaysMissingIsReportedOnceThenWelcomedBack) {
  fs::remove(line_);
  int reports = 0;
  for (auto t = 0ms; t < 5000ms; t += 10ms) {
    const WatchEvent e = look();
    EXPECT_FALSE(e.round);
    for (size_t i : e.now_missing) {
      EXPECT_EQ(i, 0u);
      ++reports;
    }
  }
  EXPECT_EQ(reports, 1);
  write_file(line_, "[generale]\r\nlunghezza percorso, 3000\r\n");
  const WatchEvent back = look();
  EXPECT_EQ(back.back_again, std::vector<size_t>{0});
  EXPECT_EQ(rounds_within(300ms), 1);
}

}  // namespace
}  // namespace scenario::tool
