// scenario check --fix on the table of broken sources: each mend that keeps
// the author's intent is written into its file and reported, the rest of
// both files is left as it was, and the check after it no longer finds the
// problem; a mend that guesses a value, moves an object or reorders records
// is reported as left for the editor and the file is not touched. A source
// read as UTF-8 is written back as UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "scenario/cp1252.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tool_run.h"
#include "tests/tools/broken_sources.h"
#include "tools/checks/source_lint.h"

namespace scenario::testing {
namespace {

constexpr const char* kLine = "Corvale_Mirbosco_linea.txt";
constexpr const char* kTrain = "Corvale_Mirbosco_731-.txt";

TEST(CheckFix, WritesEachMendOfIntentAndLeavesTheRestToTheEditor) {
  const fs::path dir = fresh_scratch_dir("check-fix");
  for (const BrokenSource& c : kBrokenSources) {
    SCOPED_TRACE(c.what);
    const std::string line = builtin_source(true), train = builtin_source(false);
    const std::string& own = c.in_line_source ? line : train;
    const std::string broken = written_as(own, c.was, c.broken);
    write_bytes(dir / kLine, c.in_line_source ? broken : line);
    write_bytes(dir / kTrain, c.in_line_source ? train : broken);

    const ToolRun r = run_tool({"check", kLine, kTrain, "--fix"}, dir);
    const std::string code = (c.code >= 300 ? "[warning " : "[code ") + std::to_string(c.code) + "]";
    const std::string fixed = read_bytes(dir / (c.in_line_source ? kLine : kTrain));
    const std::string other = read_bytes(dir / (c.in_line_source ? kTrain : kLine));
    EXPECT_EQ(other, c.in_line_source ? train : line);
    if (c.by_check_fix) {
      EXPECT_EQ(fixed, written_as(own, c.was, c.mended));
      EXPECT_NE(r.err.find(": fixed: "), std::string::npos) << r.err;
      EXPECT_NE(r.err.find(std::string(c.title)), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("1 fix applied"), std::string::npos) << r.err;
      // Only what the check lists after the fixes: no longer this problem.
      EXPECT_EQ(r.err.find(code, r.err.find("fix applied")), std::string::npos) << r.err;
    } else {
      EXPECT_EQ(fixed, broken);
      EXPECT_NE(r.err.find("0 fixes applied, "), std::string::npos) << r.err;
      // Named with the value the editor's fix would write.
      const size_t left = r.err.find(": left for the editor: ");
      ASSERT_NE(left, std::string::npos) << r.err;
      EXPECT_NE(r.err.find(std::string(c.title), left), std::string::npos) << r.err;
      EXPECT_NE(r.err.find(code, r.err.find("left for the editor\n")), std::string::npos) << r.err;
    }
  }
  fs::remove_all(dir);
}

TEST(CheckFix, ASourceReadAsUtf8IsWrittenBackAsUtf8WithItsMark) {
  const fs::path dir = fresh_scratch_dir("check-fix-utf8");
  // The line source holds letters beyond ASCII; the train its break.
  const std::string line = std::string(tool::kUtf8Mark) + cp1252_to_utf8(builtin_source(true));
  const std::string train = cp1252_to_utf8(builtin_source(false));
  write_bytes(dir / kLine, written_as(line, "lunghezza percorso,    220000", "lunghezza percorso    220000"));
  write_bytes(dir / kTrain, written_as(train, "velocita,    7600,   130", "velocita,    7600,   132"));
  const ToolRun r = run_tool({"check", kLine, kTrain, "--fix", "--input-encoding", "utf-8"}, dir);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("2 fixes applied"), std::string::npos) << r.err;
  EXPECT_EQ(read_bytes(dir / kLine), line);
  EXPECT_EQ(read_bytes(dir / kTrain), train);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace scenario::testing
