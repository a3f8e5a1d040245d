// scenario check as an author runs it on a source with more problems than
// a listing holds: the listing stops, and one last line of the file says
// how many more there are; the summary, the exit status, --werror and the
// JSON object still count every problem.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/scratch_dir.h"
#include "tests/support/tool_run.h"
#include "tools/diagnostics/diagnostic_bound.h"
#include "tests/support/file_bytes.h"

namespace scenario::testing {
namespace {

using nlohmann::json;


// The lines of a listing, without their line ends (CR LF on Windows).
std::vector<std::string> lines_of(const std::string& listing) {
  std::vector<std::string> out;
  std::istringstream in(listing);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(l);
  }
  return out;
}

// The diagnostics of the listing that concern the file, notes left out.
std::vector<std::string> lines_about(const std::vector<std::string>& listing, const std::string& file) {
  std::vector<std::string> out;
  for (const std::string& l : listing)
    if (l.rfind(file + ":", 0) == 0 && l.find(": note: ") == std::string::npos) out.push_back(l);
  return out;
}

TEST(CheckCommand, AListingCutShortStillCountsEveryProblem) {
  const fs::path dir = fresh_scratch_dir("check-bound");
  // 1500 warnings, then an error beyond the listing.
  std::string line = "[generale]\r\nlunghezza percorso, 30000\r\n[pendenze]\r\n";
  for (int i = 0; i < 1500; ++i) line += "pendenz\r\n";
  write_bytes(dir / "R_linea.txt", line + "pendenza, x, 5\r\n[fine]\r\n");
  write_bytes(dir / "R_1-.txt", "[generale]\r\nvelocita, 0, 100\r\n[fine]\r\n");
  // Warnings alone.
  write_bytes(dir / "W_linea.txt", line + "[fine]\r\n");
  write_bytes(dir / "W_1-.txt", "[generale]\r\nvelocita, 0, 100\r\n[fine]\r\n");

  const size_t listed = tool::kListedPerFile;
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* more;     // the last line of the source's listing
    const char* summary;  // the last line of all
  };
  const Case cases[] = {
      {{"check", "R_linea.txt", "R_1-.txt"},
       1,
       "R_linea.txt: error: \xE2\x80\xA6 and 501 more problems (1 error, 500 warnings) not listed one by one",
       "scenario check: 1 error, 1500 warnings"},
      {{"check", "R_linea.txt", "R_1-.txt", "--werror"},
       1,
       "R_linea.txt: error: \xE2\x80\xA6 and 501 more problems (501 errors, 0 warnings) not listed one by one",
       "scenario check: 1501 errors"},
      {{"check", "W_linea.txt", "W_1-.txt"},
       0,
       "W_linea.txt: warning: \xE2\x80\xA6 and 500 more problems (0 errors, 500 warnings) not listed one by one",
       "scenario check: 1500 warnings"},
      {{"check", "W_linea.txt", "W_1-.txt", "--werror"},
       1,
       "W_linea.txt: error: \xE2\x80\xA6 and 500 more problems (500 errors, 0 warnings) not listed one by one",
       "scenario check: 1500 errors"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1] + (c.args.size() > 3 ? " " + c.args[3] : std::string()));
    const ToolRun r = run_tool(c.args, dir);
    EXPECT_EQ(r.status, c.status);
    const auto listing = lines_of(r.err);
    const auto of_line = lines_about(listing, c.args[1]);
    ASSERT_EQ(of_line.size(), listed + 1);
    EXPECT_NE(of_line[listed - 1].find(c.args[1] + ":1003:1: "), std::string::npos) << of_line[listed - 1];
    EXPECT_EQ(of_line.back(), c.more);
    EXPECT_EQ(listing.back(), c.summary);
  }

  // The JSON object lists the same, the last with what it stands for.
  const ToolRun r = run_tool({"check", "R_linea.txt", "R_1-.txt", "--json"}, dir);
  const json j = json::parse(r.out);
  ASSERT_EQ(j["diagnostics"].size(), listed + 1);
  const json& more = j["diagnostics"].back();
  EXPECT_EQ(more["severity"], "error");
  EXPECT_TRUE(more["line"].is_null());
  EXPECT_EQ(more["more"], (json{{"errors", 1}, {"warnings", 500}}));
  EXPECT_FALSE(j["diagnostics"].front().contains("more"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace scenario::testing
