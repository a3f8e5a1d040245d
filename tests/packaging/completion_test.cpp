// The bash completion of scenario, run by bash against the built program:
// commands and options as the program's help lists them, option values, and
// the kinds of file each command takes.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/packaging/command_run.h"
#include "tests/packaging/man_page_coverage.h"

namespace scenario::testing {
namespace {

const fs::path kCompletion = fs::path(SCENARIO_SOURCE_DIR) / "completion" / "scenario.bash";

// What bash offers for the command line words, the last being the word
// under the cursor, in dir; sorted.
std::vector<std::string> offered(const std::vector<std::string>& words, const fs::path& dir) {
  std::string array = quoted(SCENARIO_EXE);
  for (const std::string& w : words) array.append(" ").append(quoted(w));
  const std::string script = std::string("source ") + quoted(kCompletion.string()) + " && COMP_WORDS=(" + array +
                             ") && COMP_CWORD=" + std::to_string(words.size()) +
                             " && _scenario && printf '%s\\n' \"${COMPREPLY[@]}\"";
  const CommandRun r = run_command("bash -c " + quoted(script), dir);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::vector<std::string> items;
  size_t start = 0;
  while (start < r.out.size()) {
    const size_t end = r.out.find('\n', start);
    if (end > start) items.push_back(r.out.substr(start, end - start));
    start = end + 1;
  }
  std::sort(items.begin(), items.end());
  items.erase(std::unique(items.begin(), items.end()), items.end());
  return items;
}

std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

HelpText help_of(const std::string& args, const fs::path& dir) {
  const CommandRun r = run_command(quoted(SCENARIO_EXE) + " " + args + " --help", dir);
  EXPECT_EQ(r.status, 0) << args << ": " << r.err;
  return parse_help(r.out);
}

class Completion : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fresh_dir("completion");
    for (const char* name : {"a_linea.txt", "a_1-.txt", "a_1.sim", "a_1.dat", "line.svg", "page.html", "notes.md"})
      std::ofstream(dir_ / name) << "x";
    fs::create_directory(dir_ / "out");
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// Whatever commands and options the program has, completion offers exactly
// them, as its help lists them.
TEST_F(Completion, OffersTheCommandsAndEachCommandsOptionsOfTheHelp) {
  const HelpText top = help_of("", dir_);
  ASSERT_FALSE(top.commands.empty());
  EXPECT_EQ(offered({""}, dir_), sorted(top.commands));
  EXPECT_EQ(offered({"-"}, dir_), sorted(top.options));
  for (const std::string& command : top.commands) {
    std::vector<std::string> long_options;
    for (const std::string& o : help_of(quoted(command), dir_).options)
      if (o.starts_with("--")) long_options.push_back(o);
    EXPECT_EQ(offered({command, "--"}, dir_), sorted(long_options)) << command;
  }
}

TEST_F(Completion, OffersValuesAndTheFilesEachCommandTakes) {
  struct Case {
    std::vector<std::string> words;
    std::vector<std::string> offered;
  };
  const std::vector<Case> cases = {
      {{"com"}, {"compile"}},
      {{"compile", ""}, {"a_1-.txt", "a_linea.txt", "out"}},
      {{"check", "a_linea.txt", ""}, {"a_1-.txt", "a_linea.txt", "out"}},
      {{"dump", ""}, {"a_1.dat", "a_1.sim", "out"}},
      {{"diff", "a_1.sim", ""}, {"a_1.dat", "a_1.sim", "out"}},
      {{"plot", ""}, {"a_1-.txt", "a_1.dat", "a_linea.txt", "out"}},
      {{"init", ""}, {"out"}},
      {{"explain", ""}, {}},
      // Option values: a list of choices, a directory, an SVG file, or
      // nothing to offer for a name.
      {{"compile", "a_linea.txt", "a_1-.txt", "--input-encoding", ""}, {"utf-8", "windows-1252"}},
      {{"check", "--input-encoding", "u"}, {"utf-8"}},
      {{"compile", "--out", ""}, {"out"}},
      {{"decompile", "out", "--out", ""}, {"out"}},
      {{"plot", "a_1.dat", "--out", ""}, {"line.svg", "out"}},
      {{"report", "a_1.dat", "--out", ""}, {"out", "page.html"}},
      {{"report", ""}, {"a_1-.txt", "a_1.dat", "a_1.sim", "a_linea.txt", "out"}},
      {{"lsp", ""}, {}},
      {{"compile", "--route", ""}, {}},
      // A flag takes no value: after it come the command's files again.
      {{"compile", "--json", ""}, {"a_1-.txt", "a_linea.txt", "out"}},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& w : c.words) shown += "[" + w + "]";
    EXPECT_EQ(offered(c.words, dir_), c.offered) << shown;
  }
}

}  // namespace
}  // namespace scenario::testing
