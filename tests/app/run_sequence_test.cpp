#include "app/run_sequence.h"
#include "io/disk_sources.h"
#include "io/run_lock.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace scenario {
namespace {

namespace fs = std::filesystem;

class RecordingPlatform : public Platform {
 public:
  void show_window() override { ++shown; }
  void message_box(const std::string& text) override { boxes.push_back(text); }
  void close_window() override {}
  int shown = 0;
  std::vector<std::string> boxes;
};

using testing::fresh_scratch_dir;

// The first thing the run does in its directory is to lock it: a
// directory that is not one stops the run there, with the window shown.
TEST(RunSequence, ADirectoryThatIsAFileStopsAtTheLockWithStatus3) {
  const fs::path d = fresh_scratch_dir("unwritable");
  std::ofstream(d / "plain") << "x";
  RecordingPlatform platform;
  std::FILE* err = std::tmpfile();
  EXPECT_EQ(Form_Load(d / "plain", platform, err), kExitUnexpected);
  std::rewind(err);
  char line[512] = {};
  ASSERT_NE(std::fgets(line, sizeof line, err), nullptr);
  EXPECT_NE(std::string(line).find("cannot lock " + (d / "plain").string() + ": "), std::string::npos) << line;
  std::fclose(err);
  EXPECT_EQ(platform.shown, 1);
  EXPECT_EQ(read_whole_file(d / "plain").value_or(""), "x");
  fs::remove_all(d);
}

// The source texts exist only while the run goes on: a run that stops at a
// document it cannot write (a directory at its name), after both source
// texts are in place, deletes them, and names the document.
TEST(RunSequence, ARunThatStopsAtADocumentLeavesNoSourceText) {
  const fs::path d = fresh_scratch_dir("document-blocked");
  fs::create_directories(d / "Corvale_Mirbosco_731_note.txt" / "inside");
  RecordingPlatform platform;
  std::FILE* err = std::tmpfile();
  EXPECT_EQ(Form_Load(d, platform, err), kExitUnexpected);
  std::rewind(err);
  char line[512] = {};
  ASSERT_NE(std::fgets(line, sizeof line, err), nullptr);
  EXPECT_NE(std::string(line).find("cannot replace " + (d / "Corvale_Mirbosco_731_note.txt").string()),
            std::string::npos)
      << line;
  std::fclose(err);
  EXPECT_FALSE(fs::exists(d / "Corvale_Mirbosco_linea.txt"));
  EXPECT_FALSE(fs::exists(d / "Corvale_Mirbosco_731-.txt"));
  EXPECT_TRUE(fs::is_directory(d / "Corvale_Mirbosco_731_note.txt" / "inside"));
  fs::remove_all(d);
}

TEST(RunSequence, CopiedProgramWritesBesideItselfNotInTheWorkingDirectory) {
  const fs::path exe_dir = fresh_scratch_dir("exe");
  const fs::path work = fresh_scratch_dir("work");
  const fs::path exe = exe_dir / fs::path(CORVALE_MIRBOSCO_EXE).filename();
  fs::copy_file(CORVALE_MIRBOSCO_EXE, exe);
#ifdef _WIN32
  const std::string cmd = "cd /d \"" + work.string() + "\" && \"" + exe.string() + "\" <NUL >NUL 2>&1";
#else
  const std::string cmd = "cd '" + work.string() + "' && '" + exe.string() + "' </dev/null >/dev/null 2>&1";
#endif
  std::system(cmd.c_str());
  EXPECT_TRUE(fs::is_empty(work));
  EXPECT_TRUE(fs::exists(exe_dir / "Corvale_Mirbosco_731.sim"));
  EXPECT_TRUE(fs::exists(exe_dir / "Corvale_Mirbosco_731_scheda_treno.txt"));
  EXPECT_FALSE(fs::exists(exe_dir / "Corvale_Mirbosco_linea.txt"));
  EXPECT_FALSE(fs::exists(exe_dir / "Corvale_Mirbosco_731-.txt"));
  fs::remove_all(exe_dir);
  fs::remove_all(work);
}

}  // namespace
}  // namespace scenario
