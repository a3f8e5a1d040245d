// The directory lock: it keeps a second holder out until released, clears
// what killed runs left, tells a long wait, refuses what is no directory,
// and leaves nothing on disk, not even where a planted link points.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>


#include "io/run_lock.h"
#include "tests/support/scratch_dir.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

fs::path scratch_dir(const std::string& name) { return testing::fresh_scratch_dir("lock-test-" + name); }

std::set<std::string> names_in(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// What has been written to a file so far, read through an opening of its own.
std::string text_of(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A second acquirer in another thread; it holds the lock as soon as it has
// it and lets go when the test ends it.
class SecondRun {
 public:
  SecondRun(fs::path dir, std::FILE* notices)
      : thread_([this, dir = std::move(dir), notices] {
          LockOutcome second = DirectoryLock::acquire(dir, notices);
          ok_ = second.lock.has_value();
          holding_ = true;
        }) {}
  ~SecondRun() {
    if (thread_.joinable()) thread_.join();
  }
  bool holding() const { return holding_; }
  bool finish() {
    thread_.join();
    return ok_;
  }

 private:
  std::atomic<bool> holding_{false};
  bool ok_ = false;
  std::thread thread_;
};

TEST(DirectoryLockTest, KeepsOthersOutUntilReleasedAndLeavesNothingBehind) {
  const fs::path dir = scratch_dir("exclusion");
  std::ofstream(dir / ".~deadbeef.tmp") << "left by a killed run";
  std::ofstream(dir / "R_1.sim") << "earlier";
  const fs::path notices_file = scratch_dir("exclusion-notices") / "notices";
  std::FILE* notices = std::fopen(notices_file.string().c_str(), "wb");
  ASSERT_NE(notices, nullptr);
  {
    LockOutcome first = DirectoryLock::acquire(dir, notices);
    ASSERT_TRUE(first.lock) << first.failure;
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"R_1.sim"})) << "stale temporary cleared, nothing added";

    SecondRun second(dir, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(second.holding()) << "a second run must wait while the first holds the lock";
    first.lock.reset();
    EXPECT_TRUE(second.finish());
    EXPECT_TRUE(second.holding());
  }
  EXPECT_EQ(names_in(dir), (std::set<std::string>{"R_1.sim"}));
  std::fclose(notices);
  EXPECT_EQ(text_of(notices_file), "") << "a lock taken at once tells nothing";
  fs::remove_all(dir);
  fs::remove_all(notices_file.parent_path());
}

TEST(DirectoryLockTest, AWaitOfMoreThanASecondIsToldOnce) {
  const fs::path dir = scratch_dir("told");
  const fs::path notices_file = scratch_dir("told-notices") / "notices";
  std::FILE* notices = std::fopen(notices_file.string().c_str(), "wb");
  ASSERT_NE(notices, nullptr);
  LockOutcome first = DirectoryLock::acquire(dir, nullptr);
  ASSERT_TRUE(first.lock) << first.failure;
  SecondRun second(dir, notices);
  // Held until the notice is there (a busy machine may be slow to start
  // the second run), then a while longer: it is told once, not every second.
  const std::string told = "waiting for another run in " + dir.string() + "\n";
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (text_of(notices_file) != told && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_FALSE(second.holding());
  first.lock.reset();
  EXPECT_TRUE(second.finish());
  std::fclose(notices);
  EXPECT_EQ(text_of(notices_file), told);
  fs::remove_all(dir);
  fs::remove_all(notices_file.parent_path());
}

TEST(DirectoryLockTest, WhatIsNoDirectoryIsRefusedWithItsName) {
  const fs::path dir = scratch_dir("refused");
  std::ofstream(dir / "R_1.sim") << "a file";
  for (const fs::path& p : {dir / "R_1.sim", dir / "missing"}) {
    const LockOutcome refused = DirectoryLock::acquire(p, nullptr);
    EXPECT_FALSE(refused.lock) << p;
    EXPECT_EQ(refused.failure.rfind("cannot lock " + p.string() + ": ", 0), 0u) << refused.failure;
  }
  EXPECT_EQ(names_in(dir), (std::set<std::string>{"R_1.sim"}));
  fs::remove_all(dir);
}

#ifndef _WIN32
// The lock file of earlier versions was created by name: a link planted at
// that name made a run create a file wherever it pointed.
TEST(DirectoryLockTest, ALinkAtTheOldLockNameIsNeverFollowed) {
  const fs::path dir = scratch_dir("planted");
  const fs::path elsewhere = scratch_dir("planted-target");
  fs::create_symlink(elsewhere / "created", dir / ".scenario.lock");
  {
    LockOutcome locked = DirectoryLock::acquire(dir, nullptr);
    ASSERT_TRUE(locked.lock) << locked.failure;
  }
  EXPECT_FALSE(fs::exists(elsewhere / "created"));
  EXPECT_TRUE(fs::is_empty(elsewhere));
  fs::remove_all(dir);
  fs::remove_all(elsewhere);
}
#endif

#ifdef _WIN32
TEST(DirectoryLockTest, OneMutexNamePerDirectoryWhateverItsSpelling) {
  const std::wstring base = lock_mutex_name(L"C:\\Routes\\Corvale");
  EXPECT_EQ(lock_mutex_name(L"c:\\routes\\CORVALE"), base);
  EXPECT_EQ(lock_mutex_name(L"C:\\Routes\\Corvale\\"), base);
  EXPECT_EQ(lock_mutex_name(L"C:/Routes/Corvale"), base);
  EXPECT_NE(lock_mutex_name(L"C:\\Routes\\Corvale2"), base);
  EXPECT_NE(lock_mutex_name(L"C:\\Routes"), base);
  EXPECT_EQ(base.find(L'\\', 6), std::wstring::npos) << "only the namespace may hold a backslash";
}
#endif

}  // namespace
}  // namespace scenario
