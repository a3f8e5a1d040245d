// scenario report as an author runs it: the page written, and the
// arguments it cannot use refused with their exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"
#include "tests/support/tool_run.h"

namespace scenario::tool {
namespace {

namespace fs = std::filesystem;
using scenario::testing::run_tool;
using scenario::testing::fresh_scratch_dir;
using scenario::testing::read_bytes;

TEST(ReportCommand, WritesThePageAndRefusesWhatItCannotUse) {
  const fs::path dir = fresh_scratch_dir("report-command");
  // The report below reads two sources that nothing in this test writes, so init must have put
  // them in the directory first.
  ASSERT_EQ(run_tool({"init", "."}, dir).status, 0);
  const auto ok = run_tool({"report", "Corvale_Mirbosco_linea.txt", "Corvale_Mirbosco_731-.txt", "--out", "r.html"}, dir);
  EXPECT_EQ(ok.status, 0) << ok.err;
  const std::string page = read_bytes(dir / "r.html");
  // Only the presence of the element carrying the scenario-data id is checked, not the data in it.
  EXPECT_NE(page.find("id=\"scenario-data\""), std::string::npos);

  struct Case {
    std::vector<std::string> args;
    int status;
  };
  // A single source, an output that names a source, sources that do not exist, and a train source
  // alone: 64 for refused arguments, 74 for the missing files.
  const Case cases[] = {
      {{"report", "Corvale_Mirbosco_linea.txt", "--out", "x.html"}, 64},
      {{"report", "Corvale_Mirbosco_linea.txt", "Corvale_Mirbosco_731-.txt", "--out", "Corvale_Mirbosco_linea.txt"}, 64},
      {{"report", "missing_linea.txt", "missing_1-.txt", "--out", "x.html"}, 74},
      {{"report", "Corvale_Mirbosco_731-.txt", "--out", "x.html"}, 64},
  };
  for (const Case& c : cases) {
    const auto r = run_tool(c.args, dir);
    // The first source named labels which case failed.
    EXPECT_EQ(r.status, c.status) << c.args[1] << ": " << r.err;
  }
  // Three cases aim their output at x.html; no refused run may have created it.
  EXPECT_FALSE(fs::exists(dir / "x.html"));
}

}  // namespace
}  // namespace scenario::tool
