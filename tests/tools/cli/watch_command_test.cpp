// scenario watch as an author runs it, as a child process with its standard
// input on a pipe: rounds at each save, a round without change in one line,
// files written as compile writes them and not on error, a source missing
// for a while, the page server on the loopback address, and the end when
// the input closes. Every wait is bounded; a child that outlives a test is
// killed.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "io/disk_sources.h"
#include "tests/tools/watch/loopback_client.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_dir.h"

namespace scenario::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;


const std::string kLine =
    "[generale]\r\nlunghezza percorso,    10000\r\n[pendenze]\r\npendenza,    0,    2\r\n[fine]\r\n";
const std::string kTrain =
    "[generale]\r\nnumero vetture,    4\r\n[vel_limite]\r\nvelocita,    0,    100\r\n[segnali]\r\n"
    "segnale,    2800,   2, 4, 1,  1, 0,    2,  2,1,1, 115\r\n[fine]\r\n";
// A second signal in the first one's cell.
const std::string kTrainBroken =
    "[generale]\r\nnumero vetture,    4\r\n[vel_limite]\r\nvelocita,    0,    100\r\n[segnali]\r\n"
    "segnale,    2800,   2, 4, 1,  1, 0,    2,  2,1,1, 115\r\n"
    "segnale,    2800,   2, 4, 1,  1, 0,    2,  2,1,1, 115\r\n[fine]\r\n";

class Watching {
 public:
  // A limit on open files other than 0 is set for the child alone.
  Watching(const fs::path& dir, const std::vector<std::string>& args, rlim_t open_files = 0)
      : out_(dir / "watch.out"), err_(dir / "watch.err") {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(dir.c_str()) != 0) _exit(126);
      const rlimit files{open_files, open_files};
      if (open_files != 0 && setrlimit(RLIMIT_NOFILE, &files) != 0) _exit(125);
      dup2(fds[0], 0);
      close(fds[0]);
      close(fds[1]);
      const int out = open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      dup2(err, 2);
      std::vector<std::string> copies = args;
      std::string program = SCENARIO_EXE;
      std::vector<char*> argv{program.data()};
      for (auto& a : copies) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    close(fds[0]);
    input_ = fds[1];
  }
  ~Watching() {
    if (input_ >= 0) close(input_);
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  pid_t pid() const { return pid_; }
  std::string err() const { return read_bytes(err_); }
  std::string out() const { return read_bytes(out_); }

  // Waits up to 10 s for the text to appear in stderr (after `from`
  // bytes); true when it did.
  bool wait_for(const std::string& text, size_t from = 0) const {
    for (auto t = 0ms; t < 10s; t += 10ms) {
      const std::string e = err();
      if (e.size() > from && e.find(text, from) != std::string::npos) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }

  // Closes the input and waits up to 10 s for the end; the exit status, or
  // nothing when it did not end by itself.
  std::optional<int> close_input() {
    close(input_);
    input_ = -1;
    return wait_end();
  }

  // Sends Ctrl+C's signal and waits up to 10 s; the signal that ended it,
  // or nothing.
  std::optional<int> interrupt() {
    kill(pid_, SIGINT);
    for (auto t = 0ms; t < 10s; t += 10ms) {
      int raw = 0;
      if (waitpid(pid_, &raw, WNOHANG) == pid_) {
        ended_ = true;
        if (WIFSIGNALED(raw)) return WTERMSIG(raw);
        return std::nullopt;
      }
      std::this_thread::sleep_for(10ms);
    }
    return std::nullopt;
  }

 private:
  std::optional<int> wait_end() {
    for (auto t = 0ms; t < 10s; t += 10ms) {
      int raw = 0;
      if (waitpid(pid_, &raw, WNOHANG) == pid_) {
        ended_ = true;
        if (WIFEXITED(raw)) return WEXITSTATUS(raw);
        return std::nullopt;
      }
      std::this_thread::sleep_for(10ms);
    }
    return std::nullopt;
  }

  fs::path out_, err_;
  pid_t pid_ = -1;
  int input_ = -1;
  bool ended_ = false;
};

class WatchCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fresh_scratch_dir("watch_command_" +
                             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    write_bytes(dir_ / "R_linea.txt", kLine);
    write_bytes(dir_ / "R_1-.txt", kTrain);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(WatchCommand, EachSaveGivesARoundAndTheEndOfInputEndsIt) {
  Watching w(dir_, {"watch", "R_linea.txt", "R_1-.txt"});
  ASSERT_TRUE(w.wait_for("round 1: no problem found")) << w.err();

  write_bytes(dir_ / "R_1-.txt", kTrainBroken);
  ASSERT_TRUE(w.wait_for("round 2: 1 error")) << w.err();
  EXPECT_NE(w.err().find("R_1-.txt:7:"), std::string::npos) << "the collision is reported at its record\n" << w.err();

  // Saved again as it was: the same outcome, said in one line.
  size_t from = w.err().size();
  write_bytes(dir_ / "R_1-.txt", kTrainBroken + "\r\n");
  ASSERT_TRUE(w.wait_for("round 3: no change in the outcome", from)) << w.err();
  EXPECT_EQ(w.err().find("error:", from), std::string::npos) << "the unchanged diagnostics were printed again";

  // An editor's save: a new file renamed over the source.
  write_bytes(dir_ / "new.tmp", kTrain);
  fs::rename(dir_ / "new.tmp", dir_ / "R_1-.txt");
  ASSERT_TRUE(w.wait_for("round 4: no problem found")) << w.err();

  EXPECT_EQ(w.close_input(), std::optional<int>(0));
  EXPECT_NE(w.err().find("scenario watch: ended"), std::string::npos);
  EXPECT_EQ(w.err().find("round 5"), std::string::npos) << "one save gave more than one round\n" << w.err();
  EXPECT_TRUE(fs::exists(dir_ / "R_linea.txt") && fs::exists(dir_ / "R_1-.txt"));
}

TEST_F(WatchCommand, WritesAsCompileDoesAndNotOnError) {
  Watching w(dir_, {"watch", "R_linea.txt", "R_1-.txt", "--out", "out"});
  ASSERT_TRUE(w.wait_for("round 1: no problem found; wrote 3 files into out")) << w.err();
  const std::string track = read_bytes(dir_ / "out" / "R_1.dat");
  ASSERT_FALSE(track.empty());

  write_bytes(dir_ / "R_1-.txt", kTrainBroken);
  ASSERT_TRUE(w.wait_for("round 2: 1 error; no file written")) << w.err();
  EXPECT_EQ(read_bytes(dir_ / "out" / "R_1.dat"), track) << "a round with an error replaced the author's files";
  EXPECT_EQ(w.close_input(), std::optional<int>(0));
}

// A save that changes what the round makes but no diagnostic is a change:
// a speed limit of 95 instead of 100 writes other bytes, with --out or
// without (the files the compile would write), and with the page served.
TEST_F(WatchCommand, ARoundThatMakesOtherBytesIsAChangeThoughItsDiagnosticsAreTheSame) {
  std::string slower = kTrain;
  slower.replace(slower.find("100"), 3, " 95");
  const std::vector<std::string> options[] = {{"--out", "out"}, {}, {"--serve", "0"}};
  for (const std::vector<std::string>& more : options) {
    SCOPED_TRACE(more.empty() ? "nothing written" : more[0]);
    write_bytes(dir_ / "R_1-.txt", kTrain);
    // The last watch's output is not read for this one's.
    fs::remove(dir_ / "watch.err");
    fs::remove(dir_ / "watch.out");
    std::vector<std::string> args{"watch", "R_linea.txt", "R_1-.txt"};
    args.insert(args.end(), more.begin(), more.end());
    Watching w(dir_, args);
    ASSERT_TRUE(w.wait_for("round 1: no problem found")) << w.err();
    const std::string track = read_bytes(dir_ / "out" / "R_1.dat");

    size_t from = w.err().size();
    write_bytes(dir_ / "R_1-.txt", slower);
    ASSERT_TRUE(w.wait_for("round 2: ", from)) << w.err();
    ASSERT_TRUE(w.wait_for("\n", w.err().find("round 2: ", from))) << w.err();
    EXPECT_EQ(w.err().find("round 2: no change in the outcome", from), std::string::npos) << w.err();
    EXPECT_NE(w.err().find("round 2: no problem found", from), std::string::npos) << w.err();
    if (!more.empty() && more[0] == "--out") {
      EXPECT_NE(read_bytes(dir_ / "out" / "R_1.dat"), track) << "the slower limit was not written";
    }

    // The same bytes saved again: nothing the round makes changes.
    from = w.err().size();
    write_bytes(dir_ / "R_1-.txt", slower + "\r\n");
    ASSERT_TRUE(w.wait_for("round 3: no change in the outcome", from)) << w.err();
    EXPECT_EQ(w.close_input(), std::optional<int>(0));
  }
}

TEST_F(WatchCommand, WritesTheDriverDocumentsInTheSetWhenAsked) {
  Watching w(dir_, {"watch", "R_linea.txt", "R_1-.txt", "--out", "out", "--documents"});
  ASSERT_TRUE(w.wait_for("round 1: no problem found; wrote 6 files into out")) << w.err();
  for (const char* name : {"R_1_scheda_treno.txt", "R_1_rallentamenti.txt", "R_1_note.txt"})
    EXPECT_FALSE(read_bytes(dir_ / "out" / name).empty()) << name;
  // The settings saved alone make a round whose sheet carries them.
  write_bytes(dir_ / "R_1_documenti.txt", "classificazione, ESPRESSO\r\n");
  ASSERT_TRUE(w.wait_for("round 2:")) << w.err();
  EXPECT_NE(read_bytes(dir_ / "out" / "R_1_scheda_treno.txt").find("ESPRESSO"), std::string::npos);
  EXPECT_EQ(w.close_input(), std::optional<int>(0));
}

TEST_F(WatchCommand, CtrlCEndsItAndLeavesEveryFileOfTheAuthors) {
  Watching w(dir_, {"watch", "R_linea.txt", "R_1-.txt", "--out", "out"});
  ASSERT_TRUE(w.wait_for("round 1: no problem found; wrote 3 files")) << w.err();
  std::vector<std::pair<fs::path, std::string>> before;
  for (const auto& e : fs::recursive_directory_iterator(dir_))
    if (e.is_regular_file() && e.path().filename().string().rfind("watch.", 0) != 0)
      before.emplace_back(e.path(), read_bytes(e.path()));
  EXPECT_EQ(w.interrupt(), std::optional<int>(SIGINT));
  std::vector<std::pair<fs::path, std::string>> after;
  for (const auto& e : fs::recursive_directory_iterator(dir_))
    if (e.is_regular_file() && e.path().filename().string().rfind("watch.", 0) != 0)
      after.emplace_back(e.path(), read_bytes(e.path()));
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, before) << "Ctrl+C changed or removed a file";
}

TEST_F(WatchCommand, ASourceThatStaysMissingIsReportedOnceAndWaitedFor) {
  Watching w(dir_, {"watch", "R_linea.txt", "R_1-.txt"});
  ASSERT_TRUE(w.wait_for("round 1:")) << w.err();
  fs::remove(dir_ / "R_1-.txt");
  ASSERT_TRUE(w.wait_for("R_1-.txt is missing; waiting for it")) << w.err();
  std::this_thread::sleep_for(300ms);
  write_bytes(dir_ / "R_1-.txt", kTrain);
  ASSERT_TRUE(w.wait_for("R_1-.txt is back")) << w.err();
  // Back as it was: the round finds what the first found.
  ASSERT_TRUE(w.wait_for("round 2: no change in the outcome")) << w.err();
  const std::string err = w.err();
  EXPECT_EQ(err.find("is missing"), err.rfind("is missing")) << "reported more than once\n" << err;
  EXPECT_EQ(w.close_input(), std::optional<int>(0));
}

// Sources swapped again and again with named pipes beside them (each pair
// of names exchanged in one step, as fast as the system allows) never hold
// the watch up: each look opens a file without waiting and judges what it
// opened, so a pipe is only a source missing for a moment, and the watch
// still ends when its input closes. The sources are named through chains
// of symbolic links, which make every look at a name take a while, so that
// swaps fall within looks.
TEST_F(WatchCommand, SourcesSwappedWithNamedPipesNeverHoldItUp) {
  const char* const sources[] = {"R_linea.txt", "R_1-.txt"};
  fs::create_directory(dir_ / "chain");
  for (const std::string source : sources) {
    ASSERT_EQ(mkfifo((dir_ / (source + ".pipe")).c_str(), 0644), 0);
    // Up to the 40 links a name may pass through.
    fs::create_symlink("../" + source, dir_ / "chain" / (source + ".0"));
    for (int k = 1; k < 39; ++k)
      fs::create_symlink(source + "." + std::to_string(k - 1), dir_ / "chain" / (source + "." + std::to_string(k)));
    fs::create_symlink(source + ".38", dir_ / "chain" / source);
  }
  Watching w(dir_, {"watch", "chain/R_linea.txt", "chain/R_1-.txt"});
  ASSERT_TRUE(w.wait_for("round 1:")) << w.err();
  const auto exchange = [&](const std::string& source) {
    return renameat2(AT_FDCWD, (dir_ / (source + ".pipe")).c_str(), AT_FDCWD, (dir_ / source).c_str(),
                     RENAME_EXCHANGE) == 0;
  };
  long swaps = 0;
  for (const auto until = std::chrono::steady_clock::now() + 2s; std::chrono::steady_clock::now() < until; ++swaps)
    for (const std::string source : sources) {
      if (!exchange(source)) {
        if (swaps == 0 && errno == EINVAL) GTEST_SKIP() << "this file system cannot exchange two names";
        FAIL() << "exchange: " << std::strerror(errno);
      }
      // A few looks' time between two swaps: a look that began on one
      // file then finds the other.
      for (const auto next = std::chrono::steady_clock::now() + 20us; std::chrono::steady_clock::now() < next;) {
      }
    }
  // The sources end as the ordinary files they were.
  for (const std::string source : sources)
    if (fs::is_fifo(dir_ / source)) {
      ASSERT_TRUE(exchange(source)) << std::strerror(errno);
    }
  EXPECT_EQ(w.close_input(), std::optional<int>(0)) << "held up after " << swaps << " swaps\n" << w.err();
}

// The port the watch serves on, from the address it prints; 0 when it
// printed none within 5 s.
uint16_t served_port(const Watching& w) {
  for (auto t = 0ms; t < 5s; t += 10ms) {
    const std::string address = w.out();
    if (address.rfind("http://127.0.0.1:", 0) == 0 && address.back() == '\n')
      return static_cast<uint16_t>(std::stoi(address.substr(17)));
    std::this_thread::sleep_for(10ms);
  }
  return 0;
}

TEST_F(WatchCommand, ServesThePageAndItsUpdatesOnTheLoopbackOnly) {
  Watching w(dir_, {"watch", "R_linea.txt", "R_1-.txt", "--serve", "0"});
  ASSERT_TRUE(w.wait_for("round 1:")) << w.err();
  const uint16_t port = served_port(w);
  ASSERT_NE(port, 0) << w.out();
  const std::string host = "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";

  const std::string page = ask(port, "GET / HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n");
  EXPECT_EQ(page.rfind("HTTP/1.1 200", 0), 0u) << page.substr(0, 200);
  EXPECT_NE(page.find("new EventSource('/events')"), std::string::npos) << "the page does not follow the rounds";

  struct Refused {
    std::string request;
    std::string status;
  };
  const Refused refused[] = {
      {"GET /R_linea.txt HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n", "HTTP/1.1 404"},
      {"GET /../R_linea.txt HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n", "HTTP/1.1 404"},
      {"GET / HTTP/1.1\r\nHost: example.org\r\nConnection: close\r\n\r\n", "HTTP/1.1 403"},
      {"POST / HTTP/1.1\r\n" + host + "Content-Length: 0\r\nConnection: close\r\n\r\n", "HTTP/1.1 405"},
  };
  for (const Refused& r : refused) EXPECT_EQ(ask(port, r.request).rfind(r.status, 0), 0u) << r.request;

  // The stream gives the latest data at once, and a save's data after it.
  std::thread saver([&] {
    std::this_thread::sleep_for(500ms);
    write_bytes(dir_ / "R_1-.txt", kTrainBroken);
  });
  const std::string events =
      ask(port, "GET /events HTTP/1.1\r\n" + host + "\r\n", "the cell of a signal is already occupied");
  saver.join();
  EXPECT_NE(events.find("text/event-stream"), std::string::npos) << events.substr(0, 300);
  const size_t first = events.find("\ndata: {");
  ASSERT_NE(first, std::string::npos) << events.substr(0, 300);
  EXPECT_NE(events.find("\ndata: {", first + 1), std::string::npos) << "no second round's data";
  EXPECT_NE(events.find("the cell of a signal is already occupied"), std::string::npos);

  EXPECT_EQ(w.close_input(), std::optional<int>(0));
}

// Connection after connection (a script, a runaway page) takes no more than
// the server's share of the watch's descriptors: a watch limited to 128
// open files keeps 64 of 150 connections, turns the others away at once,
// and still compiles and writes a save meanwhile; once they are gone it
// serves the page again.
TEST_F(WatchCommand, ASaveIsCompiledAndWrittenWhileTheServerIsFlooded) {
  Watching w(dir_, {"watch", "R_linea.txt", "R_1-.txt", "--out", "out", "--serve", "0"}, 128);
  ASSERT_TRUE(w.wait_for("round 1: no problem found; wrote 3 files")) << w.err();
  const uint16_t port = served_port(w);
  ASSERT_NE(port, 0) << w.out();
  const std::string track = read_bytes(dir_ / "out" / "R_1.dat");

  constexpr size_t kFlood = 150;
  constexpr size_t kKept = 64;
  std::vector<std::unique_ptr<LoopbackClient>> flood;
  for (size_t i = 0; i < kFlood; ++i) flood.push_back(std::make_unique<LoopbackClient>(port));
  size_t turned_away = 0;
  for (auto t = 0ms; t < 5s && turned_away < kFlood - kKept; t += 50ms) {
    turned_away = 0;
    for (auto& c : flood) {
      c->read_to_end(1ms);
      if (c->ended()) {
        ++turned_away;
        EXPECT_EQ(c->received().rfind("HTTP/1.1 503", 0), 0u) << c->received();
      }
    }
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(turned_away, kFlood - kKept);

  write_bytes(dir_ / "R_linea.txt",
             "[generale]\r\nlunghezza percorso,    10000\r\n[pendenze]\r\npendenza,    0,    6\r\n[fine]\r\n");
  // The diagnostics are the first round's, the track file another.
  ASSERT_TRUE(w.wait_for("round 2: no problem found; wrote 3 files")) << w.err();
  EXPECT_NE(read_bytes(dir_ / "out" / "R_1.dat"), track) << "the save's track file was not written";

  flood.clear();
  const std::string request = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  std::string page;
  for (auto t = 0ms; t < 5s && page.rfind("HTTP/1.1 200", 0) != 0; t += 50ms) {
    page = ask(port, request);
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(page.rfind("HTTP/1.1 200", 0), 0u) << page.substr(0, 200);
  EXPECT_EQ(w.close_input(), std::optional<int>(0));
}

// A round's files are renamed into place with interruptions held back on
// the thread that renames them. A signal sent to the process goes to any
// thread that does not hold it back, so every other thread of the watch
// (the one that waits on its input, the page server's) must hold back
// Ctrl+C, SIGTERM and SIGHUP for good; else it takes the signal and the
// program ends between two renames.
TEST_F(WatchCommand, OnlyTheMainThreadTakesAnInterruption) {
  Watching w(dir_, {"watch", "R_linea.txt", "R_1-.txt", "--out", "out", "--serve", "0"});
  ASSERT_TRUE(w.wait_for("watching")) << w.err();
  const fs::path tasks = fs::path("/proc") / std::to_string(w.pid()) / "task";
  if (!fs::exists(tasks)) GTEST_SKIP() << "no /proc to read the threads' signal masks from";
  size_t others = 0;
  for (const auto& task : fs::directory_iterator(tasks)) {
    const std::string status = read_bytes(task.path() / "status");
    const size_t at = status.find("SigBlk:");
    ASSERT_NE(at, std::string::npos) << status;
    const unsigned long long blocked = std::stoull(status.substr(at + 7), nullptr, 16);
    const bool main = task.path().filename() == std::to_string(w.pid());
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
      const bool held = (blocked >> (sig - 1)) & 1;
      EXPECT_EQ(held, !main) << "thread " << task.path().filename() << ", signal " << sig;
    }
    if (!main) ++others;
  }
  EXPECT_EQ(others, 2u) << "the input's thread and the server's";
  EXPECT_EQ(w.close_input(), std::optional<int>(0));
}

}  // namespace
}  // namespace scenario::testing
