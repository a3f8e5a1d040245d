// The blank scenario of "scenario init --blank": both sources compile with
// no error and no warning, hold one record of every kind, and the guide
// beside them explains every record line; init writes them under the same
// rules as the built-in scenario, and the tool compiles them cleanly.
#include "tools/cli/blank_scenario.h"

#include <gtest/gtest.h>

#include "compiler/compile_context.h"
#include "compiler/file_names.h"
#include "compiler/keywords.h"
#include "compiler/source_store.h"
#include "output/memorizza_percorso.h"
#include "tests/tools/sample_scenario.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tool_run.h"
#include "tools/diagnostics/diagnostics.h"
#include "tools/checks/source_lint.h"
#include "tests/support/file_bytes.h"

namespace scenario::tool {
namespace {

using scenario::testing::run_tool;
using scenario::testing::fresh_scratch_dir;
using scenario::testing::read_bytes;
namespace fs = std::filesystem;

using scenario::testing::crlf_lines;

// Compiles the blank pair in process, not through the tool, then lints each source; a lint
// diagnostic of any severity fails the test with its formatted text.
TEST(BlankScenario, CompilesWithNoErrorAndNoDiagnostic) {
  const auto files = blank_scenario_files();
  const FileNames names = file_names(kBlankRoute, kBlankTrain);
  // The later indexing relies on this order: files[0] is the line source, files[1] the train
  // source and files[2] the guide.
  EXPECT_EQ(files[0].name, names.line_source);
  EXPECT_EQ(files[1].name, names.train_source);

  RouteModel model;
  model.route_name = kBlankRoute;
  model.train_number = kBlankTrain;
  // MemorySources takes the line bytes first and the train bytes second, the same order as the
  // names checked above.
  MemorySources store(files[0].bytes, files[1].bytes);
  ErrorCollector collector;
  CompileContext ctx{model, store, &collector};
  const PercorsoResult result = compile_scenario(ctx, 1);
  EXPECT_EQ(result.end, PercorsoEnd::kDone);
  EXPECT_EQ(model.ErrorCode, 0);
  // The streamed message runs only when the expectation fails, so front() is read only when errors
  // is non-empty.
  EXPECT_TRUE(collector.errors.empty()) << collector.errors.front().code;

  for (const auto& d : lint_line_source(files[0].name, files[0].bytes, {})) ADD_FAILURE() << format_diagnostic(d);
  for (const auto& d : lint_train_source(files[1].name, files[1].bytes, {})) ADD_FAILURE() << format_diagnostic(d);
}

// Every LF must follow a CR and every CR must precede an LF, so a lone CR, a lone LF or a CR as
// the last byte fails.
TEST(BlankScenario, TextsAreCrLfWithOneRecordOfEveryKindExplainedInTheGuide) {
  const auto files = blank_scenario_files();
  for (const TextFile& f : files) {
    ASSERT_FALSE(f.bytes.empty());
    for (size_t i = 0; i < f.bytes.size(); ++i) {
      if (f.bytes[i] == '\n') {
        // The i > 0 test keeps i - 1 in range when the very first byte is an LF.
        EXPECT_TRUE(i > 0 && f.bytes[i - 1] == '\r') << f.name << " at byte " << i;
      }
      // Testing i + 1 == size first keeps a CR in the last byte from reading past the end.
      EXPECT_FALSE(f.bytes[i] == '\r' && (i + 1 == f.bytes.size() || f.bytes[i + 1] != '\n')) << f.name;
    }
  }
  const std::string& guide = files[2].bytes;
  // The record lines of a source, after "[generale]", each with its keyword
  // field; every one stands in the guide.
  auto records_of = [&](const TextFile& f) {
    std::vector<std::string> keywords;
    bool general_seen = false;
    // Lines before "[generale]" are skipped. The header itself and each later line, section
    // headers included, must appear in the guide framed by CR LF on both sides, so only a whole
    // guide line matches.
    for (const std::string& l : crlf_lines(f.bytes)) {
      if (l == "[generale]") general_seen = true;
      if (!general_seen) continue;
      EXPECT_NE(guide.find("\r\n" + l + "\r\n"), std::string::npos) << l;
      // The keyword is the text before the first comma, or the whole line when it has none;
      // "lunghezza percorso, 30000" gives "lunghezza percorso". Lines starting with '[' are
      // headers and give no keyword.
      if (l.front() != '[') keywords.push_back(l.substr(0, l.find(',')));
    }
    return keywords;
  };
  const std::vector<std::string> line = records_of(files[0]);
  const std::vector<std::string> train = records_of(files[1]);
  // Each row of a keyword table must be matched by at least one keyword collected from the source;
  // the general and line tables are checked against the line source, the train table against the
  // train source.
  auto every_row_opened = [](std::span<const keywords::Row> rows, const std::vector<std::string>& fields) {
    for (const keywords::Row& row : rows) {
      bool opened = false;
      // Once a row is matched, the || short-circuits and matches is not called again for that row.
      for (const std::string& f : fields) opened = opened || keywords::matches(row, f);
      EXPECT_TRUE(opened) << "no record \"" << row.written << "\"";
    }
  };
  every_row_opened(keywords::kGeneralRows, line);
  every_row_opened(keywords::kLineRows, line);
  every_row_opened(keywords::kTrainRows, train);
  // Each field stands in the guide with its value and unit.
  EXPECT_NE(guide.find("    lunghezza = 5000 m: the route length"), std::string::npos) << guide;
  EXPECT_NE(guide.find("    nome = Arrivo: the station's name"), std::string::npos);
}

TEST(BlankScenario, InitWritesItUnderInitsRulesAndTheToolCompilesItCleanly) {
  const fs::path dir = fresh_scratch_dir("init-blank");
  const auto files = blank_scenario_files();
  // run_tool runs in dir, so "work" is made beneath the scratch directory.
  const auto first = run_tool({"init", "work", "--blank"}, dir);
  ASSERT_EQ(first.status, 0) << first.err;
  for (const TextFile& f : files) EXPECT_EQ(read_bytes(dir / "work" / f.name), f.bytes) << f.name;
  // A blank init must not also write the built-in scenario's line source.
  EXPECT_FALSE(fs::exists(dir / "work" / "Corvale_Mirbosco_linea.txt"));

  // Repeating init over identical bytes succeeds; only a file whose content differs makes it
  // refuse.
  EXPECT_EQ(run_tool({"init", "work", "--blank"}, dir).status, 0);  // the same bytes again
  scenario::testing::write_bytes(dir / "work" / files[1].name, "changed\r\n");
  const auto refused = run_tool({"init", "work", "--blank"}, dir);
  // The refusal leaves the edited file as it is; only --force puts the blank bytes back.
  EXPECT_EQ(refused.status, 73);
  EXPECT_EQ(read_bytes(dir / "work" / files[1].name), "changed\r\n");
  EXPECT_EQ(run_tool({"init", "work", "--blank", "--force"}, dir).status, 0);
  EXPECT_EQ(read_bytes(dir / "work" / files[1].name), files[1].bytes);

  // Run inside "work" with bare file names, so the compiled file lands there; an empty stderr
  // means no warning either.
  const auto compiled = run_tool({"compile", files[0].name, files[1].name}, dir / "work");
  EXPECT_EQ(compiled.status, 0) << compiled.err;
  EXPECT_EQ(compiled.err, "");
  EXPECT_TRUE(fs::exists(dir / "work" / "Nuova_1.sim"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace scenario::tool
