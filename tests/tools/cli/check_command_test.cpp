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
  // The near misses are slips that lose data: errors unless allowed.
  const Case cases[] = {
      {{"check", "R_linea.txt", "R_1-.txt"},
       1,
       "R_linea.txt: error: \xE2\x80\xA6 and 501 more problems (501 errors, 0 warnings) not listed one by one",
       "scenario check: 1501 errors"},
      {{"check", "R_linea.txt", "R_1-.txt", "--allow", "307"},
       1,
       "R_linea.txt: error: \xE2\x80\xA6 and 501 more problems (1 error, 500 warnings) not listed one by one",
       "scenario check: 1 error, 1500 warnings"},
      {{"check", "R_linea.txt", "R_1-.txt", "--allow", "307", "--werror"},
       1,
       "R_linea.txt: error: \xE2\x80\xA6 and 501 more problems (501 errors, 0 warnings) not listed one by one",
       "scenario check: 1501 errors"},
      {{"check", "W_linea.txt", "W_1-.txt", "--allow", "307"},
       0,
       "W_linea.txt: warning: \xE2\x80\xA6 and 500 more problems (0 errors, 500 warnings) not listed one by one",
       "scenario check: 1500 warnings"},
      {{"check", "W_linea.txt", "W_1-.txt"},
       1,
       "W_linea.txt: error: \xE2\x80\xA6 and 500 more problems (500 errors, 0 warnings) not listed one by one",
       "scenario check: 1500 errors"},
      {{"check", "W_linea.txt", "W_1-.txt", "--allow", "307", "--deny", "307"},
       1,
       "W_linea.txt: error: \xE2\x80\xA6 and 500 more problems (500 errors, 0 warnings) not listed one by one",
       "scenario check: 1500 errors"},
  };
  for (const Case& c : cases) {
    std::string traced;
    for (const std::string& a : c.args) traced += a + " ";
    SCOPED_TRACE(traced);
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
  const ToolRun r = run_tool({"check", "R_linea.txt", "R_1-.txt", "--json", "--allow", "307"}, dir);
  const json j = json::parse(r.out);
  ASSERT_EQ(j["diagnostics"].size(), listed + 1);
  const json& more = j["diagnostics"].back();
  EXPECT_EQ(more["severity"], "error");
  EXPECT_TRUE(more["line"].is_null());
  EXPECT_EQ(more["more"], (json{{"errors", 1}, {"warnings", 500}}));
  EXPECT_FALSE(j["diagnostics"].front().contains("more"));
  EXPECT_EQ(j["diagnostics"].front()["code"], 307);
  fs::remove_all(dir);
}

// --allow and --deny on the commands that check sources: an allowed warning
// is left out, a denied one is an error, --werror denies them all, a slip
// that loses data is an error until allowed, and a code the compile records
// cannot be allowed.
TEST(CheckCommand, AllowAndDenyChooseWhatCounts) {
  const fs::path dir = fresh_scratch_dir("check-allow");
  // A space before a comma: a warning (301).
  write_bytes(dir / "S_linea.txt", "[generale]\r\nlunghezza percorso, 10000\r\n[pendenze]\r\npendenza, 100 , 3\r\n[fine]\r\n");
  write_bytes(dir / "S_1-.txt", "[generale]\r\nvelocita, 0, 100\r\n[fine]\r\n");
  // A train source with no record: a slip (321).
  write_bytes(dir / "E_linea.txt", "[generale]\r\nlunghezza percorso, 10000\r\n[fine]\r\n");
  write_bytes(dir / "E_1-.txt", "[generale]\r\n[fine]\r\n");
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;     // part of stderr; "" when nothing in particular
    const char* not_said;  // absent from stderr; "" when nothing
    const char* written;   // a file the run leaves in "o", "" when none
  };
  const Case cases[] = {
      {{"check", "S_linea.txt", "S_1-.txt"}, 0, "S_linea.txt:4:14: warning: a space before a comma", "", ""},
      {{"check", "S_linea.txt", "S_1-.txt"}, 0, "the fields after it move up by one [warning 301]\n", "", ""},
      {{"check", "S_linea.txt", "S_1-.txt", "--allow", "301"}, 0, "scenario check: no problem found", "301", ""},
      {{"check", "S_linea.txt", "S_1-.txt", "--allow", "305,301"}, 0, "no problem found", "301", ""},
      {{"check", "S_linea.txt", "S_1-.txt", "--deny", "301"}, 1, "S_linea.txt:4:14: error: a space before a comma", "", ""},
      {{"check", "S_linea.txt", "S_1-.txt", "--deny", "16", "--deny", "301"}, 1, "scenario check: 1 error", "", ""},
      {{"check", "S_linea.txt", "S_1-.txt", "--werror"}, 1, "[-Werror] [warning 301]", "", ""},
      {{"check", "S_linea.txt", "S_1-.txt", "--werror", "--allow", "301"}, 0, "no problem found", "301", ""},
      {{"check", "S_linea.txt", "S_1-.txt", "--allow", "16"}, 64, "error 16 is recorded by the compile and cannot be allowed", "", ""},
      {{"check", "S_linea.txt", "S_1-.txt", "--allow", "301,1250"}, 64, "error 1250", "", ""},
      {{"check", "S_linea.txt", "S_1-.txt", "--deny", "14"}, 64, "\"14\" is no code of the error table", "", ""},
      {{"check", "S_linea.txt", "S_1-.txt", "--allow", "x"}, 64, "\"x\" is no code of the error table", "", ""},
      {{"compile", "S_linea.txt", "S_1-.txt", "--out", "o", "--allow", "25"}, 64, "error 25", "", ""},
      {{"compile", "S_linea.txt", "S_1-.txt", "--out", "o", "--deny", "301"}, 1, "error: a space before a comma", "", ""},
      {{"compile", "S_linea.txt", "S_1-.txt", "--out", "o", "--allow", "301"}, 0, "", "301", "S_1.sim"},
      {{"plot", "S_linea.txt", "S_1-.txt", "--out", "o/s.svg", "--deny", "301"}, 1, "error: a space before a comma", "",
       "s.svg"},
      {{"report", "S_linea.txt", "S_1-.txt", "--out", "o/s.html", "--allow", "301"}, 0, "", "301", "s.html"},
      {{"check", "E_linea.txt", "E_1-.txt"}, 1, "E_1-.txt: error: the train source has no record", "", ""},
      {{"compile", "E_linea.txt", "E_1-.txt", "--out", "o"}, 1, "--allow 321 compiles the empty run", "", ""},
      {{"compile", "E_linea.txt", "E_1-.txt", "--out", "o", "--allow", "321"}, 0,
       "E_1-.txt: warning: the train source has no record", "", "E_1.sim"},
  };
  for (const Case& c : cases) {
    std::string traced;
    for (const std::string& a : c.args) traced += a + " ";
    SCOPED_TRACE(traced);
    fs::remove_all(dir / "o");
    fs::create_directories(dir / "o");
    const ToolRun r = run_tool(c.args, dir);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    if (*c.not_said) {
      EXPECT_EQ(r.err.find(c.not_said), std::string::npos) << r.err;
    }
    const bool any = !fs::is_empty(dir / "o");
    EXPECT_EQ(any, *c.written != '\0');
    if (*c.written) {
      EXPECT_TRUE(fs::exists(dir / "o" / c.written));
    }
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace scenario::testing
