// The manual pages against the programs: scenario(1) against the help the
// tool prints for itself and for each command, corvale_mirbosco(1) against
// the files a run leaves and the exit statuses of the program. And the
// check itself against small pages with one thing wrong each.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/run_sequence.h"
#include "tests/packaging/command_run.h"
#include "tests/packaging/man_page_coverage.h"

namespace scenario::testing {
namespace {

// A help text of the layout the command-line parser prints, and the help of
// its one command.
constexpr std::string_view kToolHelp = R"(Does things.
Usage: tool [OPTIONS] SUBCOMMAND

Options:
  -h,--help                   Print this help message and exit
  --version                   Print the version and exit

Subcommands:
  build                       Build it; --fast is no option here

Exit statuses: 0 done; 1 an error (or a mismatch); 64 usage error; 74 a file cannot be read or written.
)";

// Exercises the edge cases of parse_help: a 3 before the "Exit" sentence, a bracketed remark
// holding a comma and a 7, a 99 after the full stop, positionals with their kinds after them, and
// an option whose description wraps onto a deeper line naming --keep.
constexpr std::string_view kBuildHelp = R"(Build it
Usage: tool build [OPTIONS] SOURCE TARGET

Positionals:
  SOURCE FILE REQUIRED        The source
  TARGET_DIR DIR              The target

Options:
  -h,--help                   Print this help message and exit
  -o,--out DIR                Where to
  --input-encoding ENCODING:{windows-1252,utf-8}
                              Encoding of the sources; --keep is no option

Writes it, e.g. 3 files. Exit 0 done, 1 an error (nothing written, 7 kept), 64 usage. Then 99 more.
)";

TEST(HelpText, ReadsEachBlockAndTheExitSentence) {
  const HelpText tool = parse_help(kToolHelp);
  EXPECT_EQ(tool.commands, (std::vector<std::string>{"build"}));
  EXPECT_TRUE(tool.positionals.empty());
  EXPECT_EQ(tool.options, (std::vector<std::string>{"-h", "--help", "--version"}));
  // The "statuses: " prefix is skipped and "(or a mismatch)" stays inside the part of 1.
  EXPECT_EQ(tool.exit_statuses, (std::vector<int>{0, 1, 64, 74}));

  // Continuation lines are no entries; the sentence ends at its full stop.
  const HelpText build = parse_help(kBuildHelp);
  EXPECT_TRUE(build.commands.empty());
  // Only each entry's first word is kept: "SOURCE FILE REQUIRED" gives SOURCE.
  EXPECT_EQ(build.positionals, (std::vector<std::string>{"SOURCE", "TARGET_DIR"}));
  // The wrapped description starts with more than two spaces, so it adds no entry and --keep is
  // never read.
  EXPECT_EQ(build.options, (std::vector<std::string>{"-h", "--help", "-o", "--out", "--input-encoding"}));
  // 3 comes before the sentence, 7 is inside brackets and 99 after the full stop, so none of them
  // is listed.
  EXPECT_EQ(build.exit_statuses, (std::vector<int>{0, 1, 64}));
}

// A page that covers kToolHelp and kBuildHelp, in the layout of man/.
constexpr std::string_view kPage = R"(.\" A comment may name --anything.
.TH TOOL 1
.SH NAME
tool \- does things
.SH OPTIONS
.TP
.BR \-h ", " \-\-help
Help.
.TP
.B \-\-version
Version.
.SH COMMANDS
.SS build
.B tool build
.I SOURCE
.RI [ TARGET_DIR ]
.TP
.BR \-o ", " \fB\-\-out\fR " DIR"
Where to.
.TP
.BI \-\-input\-encoding " ENCODING"
Windows\-1252 or UTF\-8, one\-shot.
.PP
Exit status: 0 done, 1 an error, 64 usage.
.SH "EXIT STATUS"
.TP
.B 0
Done.
.TP
.B 1
Error.
.TP
.B 64
Usage.
.TP
.B 74
Input or output.
)";

// Only the first occurrence is replaced; the EXPECT_NE fails a case whose text is not in the page,
// which would otherwise check the unchanged page and pass without testing anything.
std::string replaced(std::string_view page, std::string_view from, std::string_view to) {
  std::string s(page);
  const size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

TEST(ManPageCoverage, NamesWhatIsMissingOrStaleAndWhere) {
  const ProgramHelp help{parse_help(kToolHelp), {{"build", parse_help(kBuildHelp)}}};
  // The unaltered page must yield no problem at all, so each case below sees only the problems of
  // its one change.
  EXPECT_EQ(page_problems(help, parse_man_page(kPage)), std::vector<std::string>{});

  struct Case {
    std::string what;
    std::string page;
    std::vector<std::string> problems;
  };
  // Each case makes one change; a rename gives two problems, missing and stale. Turning ".SS
  // build" into ".PP" folds the build lines into COMMANDS, where options are not checked, so only
  // the command is reported. Appending a second ".SH COMMANDS" reuses that section, so "clean"
  // alone is new. Putting "--out" in NAME shows that a name outside the command's section does not
  // count.
  const std::vector<Case> cases = {
      {"a command without its section", replaced(kPage, ".SS build", ".PP"),
       {"command build is missing: it needs a section \".SS build\" under COMMANDS"}},
      // An option renamed in the program but not in the page: both ways.
      {"an option of the command", replaced(kPage, "\\-\\-input\\-encoding", "\\-\\-encoding"),
       {"option --input-encoding of command build is missing from its section \".SS build\"",
        "the section \".SS build\" names --encoding, which command build does not have"}},
      {"a short name of an option", replaced(kPage, ".BR \\-o \", \" ", ".BR "),
       {"option -o of command build is missing from its section \".SS build\""}},
      {"an option named only outside its command's section",
       replaced(replaced(kPage, "\\fB\\-\\-out\\fR", "OUT"), "tool \\- does things", "tool \\- does things \\-\\-out"),
       {"option --out of command build is missing from its section \".SS build\""}},
      {"an argument", replaced(kPage, ".RI [ TARGET_DIR ]", ".RI [ TARGET ]"),
       {"argument TARGET_DIR of command build is missing from its section \".SS build\""}},
      {"an exit status of the command", replaced(kPage, "1 an error, 64 usage", "64 usage"),
       {"exit status 1 of command build is missing from its section \".SS build\""}},
      {"an exit status of the program", replaced(kPage, ".B 74", ".B 75"),
       {"exit status 74 is missing from the EXIT STATUS section"}},
      {"an option of the program", replaced(kPage, ".B \\-\\-version", ".B \\-\\-vers"),
       {"option --version is missing from the OPTIONS section",
        "the OPTIONS section names --vers, which the program does not have"}},
      {"a command the program does not have", std::string(kPage) + ".SH COMMANDS\n.SS clean\nCleans.\n",
       {"the section \".SS clean\" documents a command the program does not have"}},
      {"an option the command does not have", replaced(kPage, "Where to.", "Where to; see \\-\\-output."),
       {"the section \".SS build\" names --output, which command build does not have"}},
  };
  for (const Case& c : cases) {
    // The problems are compared as a whole and in order, so an extra or reordered message fails
    // the case too.
    const std::vector<std::string> problems = page_problems(help, parse_man_page(c.page));
    EXPECT_EQ(problems, c.problems) << c.what;
  }
}

const fs::path kSourceDir = SCENARIO_SOURCE_DIR;

// Each problem goes on its own indented line, prefixed with the page's file, after the failure
// message.
std::string problems_shown(const std::vector<std::string>& problems) {
  std::string shown;
  for (const std::string& p : problems) shown += "\n  man/scenario.1: " + p;
  return shown;
}

TEST(ManPage, ScenarioDocumentsEveryCommandOptionAndExitStatusOfItsHelp) {
  const fs::path dir = fresh_dir("man-help");
  // The help is gathered from the built program: the top-level help first, then "<command> --help"
  // for each command it lists.
  const CommandRun top = run_command(quoted(SCENARIO_EXE) + " --help", dir);
  ASSERT_EQ(top.status, 0) << top.err;
  ProgramHelp help{parse_help(top.out), {}};
  // Without commands the Subcommands block was not found, and the page would be checked against
  // almost nothing.
  ASSERT_FALSE(help.program.commands.empty()) << top.out;
  for (const std::string& command : help.program.commands) {
    const CommandRun r = run_command(quoted(SCENARIO_EXE) + " " + quoted(command) + " --help", dir);
    ASSERT_EQ(r.status, 0) << command << ": " << r.err;
    help.commands[command] = parse_help(r.out);
  }
  const std::vector<std::string> problems =
      page_problems(help, parse_man_page(file_text(kSourceDir / "man" / "scenario.1")));
  EXPECT_TRUE(problems.empty()) << "the manual page does not match scenario --help:" << problems_shown(problems);
  fs::remove_all(dir);
}

TEST(ManPage, CorvaleMirboscoNamesEveryFileARunLeavesAndEveryExitStatus) {
  const fs::path dir = fresh_dir("man-run");
  fs::copy_file(CORVALE_MIRBOSCO_EXE, dir / "corvale_mirbosco");
  // A real run shows which files the program leaves; each of them, apart from the copied program,
  // must be a word of the FILES section.
  const CommandRun run = run_command("./corvale_mirbosco", dir);
  ASSERT_EQ(run.status, kExitClean) << run.err;
  ManPage page = parse_man_page(file_text(kSourceDir / "man" / "corvale_mirbosco.1"));
  // operator[] gives an empty text when the section is missing, so every file name then fails.
  const std::string files = page.sections["FILES"];
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename() != "corvale_mirbosco") left.insert(entry.path().filename().string());
  EXPECT_GE(left.size(), 6u);  // the three texts and three binary files at least
  for (const std::string& name : left) EXPECT_TRUE(holds_word(files, name)) << name << " is not in FILES";
  // Each exit status the program defines must appear as a whole number in EXIT STATUS.
  for (const int status : {kExitClean, kExitCompileError, kExitFinalCheck, kExitUnexpected})
    EXPECT_TRUE(holds_word(page.sections["EXIT STATUS"], std::to_string(status))) << status;
  fs::remove_all(dir);
}

// groff reads both pages without a warning: no unknown macro, no bad escape.
TEST(ManPage, BothRenderWithoutWarnings) {
  for (const char* name : {"scenario.1", "corvale_mirbosco.1"}) {
    const fs::path page = kSourceDir / "man" / name;
    // -man loads the man macros, -ww turns on every warning, -z discards the formatted output and
    // -Tutf8 formats for a UTF-8 terminal.
    const CommandRun r = run_command("groff -man -ww -z -Tutf8 " + quoted(page.string()), kSourceDir);
    EXPECT_EQ(r.status, 0) << name << ": " << r.err;
    // Warnings go to standard error and need not change the status, so the error text must be
    // empty as well.
    EXPECT_EQ(r.err, "") << name;
  }
}

}  // namespace
}  // namespace scenario::testing
