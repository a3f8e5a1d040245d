// The command line as a contract: usage errors exit 64 with a message on
// stderr and nothing on stdout; --help and --version exit 0.
#include <gtest/gtest.h>

#include "tests/support/scratch_dir.h"
#include "tests/support/tool_run.h"

namespace scenario::testing {
namespace {

// Each argument list, run in an empty scratch directory, must exit 64, write some message to
// stderr and write nothing to stdout.
TEST(ToolCli, UsageErrorsExit64WithAMessage) {
  const fs::path dir = fresh_scratch_dir("usage");
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate"},
      {"compile"},
      {"compile", "only_linea.txt"},
      {"compile", "a_linea.txt", "a_1-.txt", "--input-encoding", "latin-1"},
      {"compile", "a_linea.txt", "a_1-.txt", "--no-such-option"},
      // Names that cannot be told from the file names, or cannot be used.
      {"compile", "line.txt", "train.txt"},
      {"compile", "a_linea.txt", "b_1-.txt"},
      {"compile", "a_linea.txt", "a_1-.txt", "--route", "../elsewhere"},
      {"compile", "a_linea.txt", "a_1-.txt", "--train", ""},
      {"init"},
      {"dump"},
      {"dump", "a.sim", "b.sim"},
      {"plot", "a.dat"},
      {"plot", "--out", "x.svg"},
      {"plot", "a.dat", "b.dat", "c.dat", "--out", "x.svg"},
      {"plot", "only_source.txt", "--out", "x.svg"},
  };
  // The joined arguments only label a failure.
  for (const auto& args : cases) {
    std::string shown;
    for (const auto& a : args) shown += a + " ";
    const ToolRun r = run_tool(args, dir);
    EXPECT_EQ(r.status, 64) << shown << r.err;
    EXPECT_FALSE(r.err.empty()) << shown;
    EXPECT_TRUE(r.out.empty()) << shown << r.out;
  }
  // No usage error writes anything.
  EXPECT_TRUE(fs::is_empty(dir));
  fs::remove_all(dir);
}

// A usage error quotes the arguments, from the command-line parser or from
// the tool itself, without passing on a byte that a terminal acts on.
TEST(ToolCli, UsageErrorsShowArgumentsWithoutTheirControlBytes) {
#ifdef _WIN32
  // On Windows the bytes reach the tool re-encoded, so the byte checks below could not hold.
  GTEST_SKIP() << "the command interpreter passes arguments through the console code page";
#else
  const fs::path dir = fresh_scratch_dir("usage-bytes");
  // Each pair holds the arguments and a text stderr must contain: control bytes are shown as
  // backslash-x with two uppercase hex digits, while valid UTF-8 letters in a quoted name are
  // kept.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"compile", "a_linea.txt", "a_1-.txt", "--no-such\x1B[2J"}, "--no-such\\x1B[2J"},
      {{"compile", "a_linea.txt", "a_1-.txt", "--input-encoding", "\x1B]0;title\x07"}, "\\x1B]0;title\\x07"},
      {{"compile", "a_linea.txt", "a_1-.txt", "--train", "1", "--route", "Corval\xC3\xA8\x1B[2J"},
       "\"Corval\xC3\xA8\\x1B[2J\""},
      {{"compile", "a_linea.txt", "a_1-.txt", "--train",
        "\x9B"
        "2J"},
       "\"\xE2\x80\xBA"
       "2J\""},
      {{"compile", "a_linea.txt", "a_linea-.txt"}, "would be one file"},
  };
  for (const auto& [args, shown] : cases) {
    SCOPED_TRACE(args.back());
    const ToolRun r = run_tool(args, dir);
    EXPECT_EQ(r.status, 64) << r.err;
    EXPECT_NE(r.err.find(shown), std::string::npos) << r.err;
    // Every stderr byte must be LF, or at least 0x20 and not 0x7F, so CR, tab, ESC and BEL all
    // fail; bytes from 0x80 up pass this test.
    for (size_t i = 0; i < r.err.size(); ++i) {
      const auto b = static_cast<unsigned char>(r.err[i]);
      EXPECT_TRUE(b == '\n' || (b >= 0x20 && b != 0x7F)) << "byte " << i << " of " << r.err;
      // UTF-8 encodes U+0080 to U+009F as 0xC2 followed by 0x80 to 0x9F, so a byte after 0xC2 must
      // be at least 0xA0; i + 1 < size keeps the lookahead in range.
      if (b == 0xC2 && i + 1 < r.err.size()) {
        EXPECT_GE(static_cast<unsigned char>(r.err[i + 1]), 0xA0) << "a C1 control at byte " << i << " of " << r.err;
      }
    }
  }
  EXPECT_TRUE(fs::is_empty(dir));
  fs::remove_all(dir);
#endif
}

// A first argument a slip away from a command names the command; one far
// from every command names none.
TEST(ToolCli, ACommandMisspeltIsNamed) {
  const fs::path dir = fresh_scratch_dir("misspelt");
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"complie", "a_linea.txt", "a_1-.txt"}, "did you mean compile?"},
      {{"dupm", "a.sim"}, "did you mean dump?"},
      {{"explian", "16"}, "did you mean explain?"},
      {{"Init", "work"}, "did you mean init?"},
  };
  for (const auto& [args, says] : cases) {
    const ToolRun r = run_tool(args, dir);
    EXPECT_EQ(r.status, 64) << args[0];
    // The message quotes the first argument and gives the suggestion, and must not fall back to
    // the parser's generic missing-subcommand text; "Init" shows that a change of case alone still
    // counts as a slip.
    EXPECT_NE(r.err.find("\"" + args[0] + "\" is no command; " + says), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("subcommand is required"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
  // A word far from every command gets no suggestion but the list of commands.
  const ToolRun far = run_tool({"frobnicate"}, dir);
  EXPECT_EQ(far.status, 64);
  EXPECT_EQ(far.err.find("did you mean"), std::string::npos) << far.err;
  EXPECT_NE(far.err.find("\"frobnicate\" is no command; the commands are compile, check,"), std::string::npos)
      << far.err;
  // An argument starting with dashes gets no suggestion, even one slip from a command.
  const ToolRun option = run_tool({"--complie"}, dir);
  EXPECT_EQ(option.status, 64);
  EXPECT_EQ(option.err.find("did you mean"), std::string::npos) << option.err;
  fs::remove_all(dir);
}

TEST(ToolCli, ExplainExitsZeroForWhatItKnowsAnd64ForWhatItDoesNot) {
  const fs::path dir = fresh_scratch_dir("explain");
  const ToolRun code = run_tool({"explain", "16"}, dir);
  EXPECT_EQ(code.status, 0) << code.err;
  EXPECT_NE(code.out.find("error 16: the cell of a signal is already occupied"), std::string::npos) << code.out;
  // A keyword of two words is given as two arguments and comes back joined by one space in the
  // JSON output.
  const ToolRun keyword = run_tool({"explain", "lunghezza", "percorso", "--json"}, dir);
  EXPECT_EQ(keyword.status, 0) << keyword.err;
  EXPECT_NE(keyword.out.find("\"keyword\":\"lunghezza percorso\""), std::string::npos) << keyword.out;
  // A keyword it does not know exits 64 with the nearest keyword suggested and an empty stdout.
  const ToolRun unknown = run_tool({"explain", "pendenze"}, dir);
  EXPECT_EQ(unknown.status, 64);
  EXPECT_NE(unknown.err.find("did you mean pendenza?"), std::string::npos) << unknown.err;
  EXPECT_TRUE(unknown.out.empty());
  fs::remove_all(dir);
}

TEST(ToolCli, HelpForTheToolAndEachCommandAndVersion) {
  const fs::path dir = fresh_scratch_dir("help");
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--help"}, "Usage: scenario"},
      {{"compile", "--help"}, "LINE_SOURCE"},
      {{"init", "--help"}, "DIR"},
      {{"dump", "--help"}, "FILE"},
      {{"plot", "--help"}, "--out"},
      {{"--version"}, "scenario 1.0.0"},
      {{"explain", "--help"}, "CODE_OR_KEYWORD"},
  };
  // Help and version print to stdout, not stderr, and exit 0; each case only needs its text
  // somewhere in the output.
  for (const auto& [args, says] : cases) {
    const ToolRun r = run_tool(args, dir);
    EXPECT_EQ(r.status, 0) << args[0];
    EXPECT_NE(r.out.find(says), std::string::npos) << args[0] << ": " << r.out;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace scenario::testing
