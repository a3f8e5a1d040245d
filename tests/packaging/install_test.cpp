// cmake --install into a scratch prefix: exactly the files a package holds,
// at their places, the installed scenario runs, and the launcher of the
// one-shot program leaves in the current directory the files a run of the
// program leaves beside itself, and nothing of its own.
#include <gtest/gtest.h>

#include <set>

#include "app/run_sequence.h"
#include "tests/packaging/command_run.h"

namespace scenario::testing {
namespace {

const std::vector<std::string> kRunFiles = {
    "Corvale_Mirbosco_731_scheda_treno.txt", "Corvale_Mirbosco_731_rallentamenti.txt",
    "Corvale_Mirbosco_731_note.txt",         "Corvale_Mirbosco_linea.dat",
    "Corvale_Mirbosco_731.sim",              "Corvale_Mirbosco_731.dat",
};

std::set<std::string> files_under(const fs::path& root) {
  std::set<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (!e.is_directory()) files.insert(fs::relative(e.path(), root).generic_string());
  return files;
}

class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new fs::path(fresh_dir("install"));
    const CommandRun r = run_command(
        quoted(SCENARIO_CMAKE) + " --install " + quoted(SCENARIO_BINARY_DIR) + " --prefix " + quoted((*root_ / "usr").string()),
        *root_);
    install_status_ = r.status;
    install_output_ = r.out + r.err;
  }
  static void TearDownTestSuite() {
    fs::remove_all(*root_);
    delete root_;
  }
  void SetUp() override { ASSERT_EQ(install_status_, 0) << install_output_; }

  static fs::path prefix() { return *root_ / "usr"; }
  // A directory for one run, next to the installation.
  static fs::path run_dir(const std::string& name) {
    const fs::path d = *root_ / name;
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
  }

  static fs::path* root_;
  static int install_status_;
  static std::string install_output_;
};

fs::path* Installed::root_ = nullptr;
int Installed::install_status_ = -1;
std::string Installed::install_output_;

TEST_F(Installed, HoldsThePrograms_ThePages_TheCompletionAndTheDocumentsOnly) {
  const std::set<std::string> expected = {
      "bin/scenario",
      "bin/corvale_mirbosco",
      "libexec/corvale_mirbosco/corvale_mirbosco",
      "share/man/man1/scenario.1",
      "share/man/man1/corvale_mirbosco.1",
      "share/bash-completion/completions/scenario",
      "share/doc/corvale-mirbosco/README.md",
      "share/doc/corvale-mirbosco/CHANGELOG.md",
      "share/doc/corvale-mirbosco/docs/format.md",
      "share/doc/corvale-mirbosco/docs/file-formats.md",
      "share/doc/corvale-mirbosco/docs/decisions.md",
      "share/doc/corvale-mirbosco/docs/corvale_mirbosco.svg",
  };
  EXPECT_EQ(files_under(prefix()), expected);
  for (const char* program : {"bin/scenario", "bin/corvale_mirbosco", "libexec/corvale_mirbosco/corvale_mirbosco"})
    EXPECT_NE(fs::status(prefix() / program).permissions() & fs::perms::others_exec, fs::perms::none) << program;
}

TEST_F(Installed, ScenarioRunsAndTellsTheVersionOfTheBuild) {
  const fs::path dir = run_dir("version");
  const CommandRun installed = run_command(quoted((prefix() / "bin/scenario").string()) + " --version", dir);
  const CommandRun built = run_command(quoted(SCENARIO_EXE) + " --version", dir);
  EXPECT_EQ(installed.status, 0) << installed.err;
  EXPECT_EQ(installed.out, built.out);
  EXPECT_TRUE(installed.out.starts_with("scenario " SCENARIO_PROJECT_VERSION)) << installed.out;
}

// The launcher, found on the path or through a link of the user's, writes
// the six files of the built program's run into the current directory, with
// its exit status; arguments are ignored, as the program ignores them.
TEST_F(Installed, TheLauncherRunsTheProgramInTheCurrentDirectory) {
  const fs::path expected_dir = run_dir("program");
  fs::copy_file(CORVALE_MIRBOSCO_EXE, expected_dir / "corvale_mirbosco");
  const CommandRun program = run_command("./corvale_mirbosco", expected_dir);
  ASSERT_EQ(program.status, kExitClean) << program.err;

  const fs::path links = run_dir("links");
  fs::create_symlink(prefix() / "bin/corvale_mirbosco", links / "cm");
  const std::string on_path = "PATH=" + quoted((prefix() / "bin").string()) + ":\"$PATH\" corvale_mirbosco";
  const std::vector<std::pair<std::string, std::string>> launches = {
      {"on the path", on_path},
      {"with arguments", on_path + " --help extra"},
      {"through a link", quoted((links / "cm").string())},
  };
  for (const auto& [how, command] : launches) {
    const fs::path dir = run_dir("launch");
    const CommandRun r = run_command(command, dir);
    EXPECT_EQ(r.status, kExitClean) << how << ": " << r.err;
    EXPECT_EQ(r.out, program.out) << how;
    std::set<std::string> left = files_under(dir);
    EXPECT_EQ(left, std::set<std::string>(kRunFiles.begin(), kRunFiles.end())) << how;
    for (const std::string& f : kRunFiles)
      EXPECT_EQ(file_text(dir / f), file_text(expected_dir / f)) << how << ": " << f;
  }
}

TEST_F(Installed, TheLauncherEndsWithTheProgramsStatusOrThreeWhenItCannotRunIt) {
  const std::string launcher = quoted((prefix() / "bin/corvale_mirbosco").string());

  // A directory where the scenario file should go: the program's own
  // failure comes through, and the copy is gone.
  const fs::path blocked = run_dir("blocked");
  fs::create_directory(blocked / "Corvale_Mirbosco_731.sim");
  fs::create_directory(blocked / "Corvale_Mirbosco_731.sim" / "inside");
  const CommandRun r = run_command(launcher, blocked);
  EXPECT_EQ(r.status, kExitUnexpected) << r.err;
  for (const auto& e : fs::directory_iterator(blocked))
    EXPECT_FALSE(e.path().filename().string().starts_with(".corvale_mirbosco")) << e.path();

  // A current directory that is gone: no copy can be placed.
  const fs::path parent = run_dir("gone");
  const CommandRun gone = run_command("mkdir here && cd here && rmdir ../here && " + launcher, parent);
  EXPECT_EQ(gone.status, kExitUnexpected);
  EXPECT_NE(gone.err.find("corvale_mirbosco: cannot write into the current directory"), std::string::npos) << gone.err;
}

}  // namespace
}  // namespace scenario::testing
