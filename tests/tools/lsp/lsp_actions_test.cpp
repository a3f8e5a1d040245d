// The quick fixes of the language server, through the protocol: for each
// broken source of the table, the action offered at the diagnostic, its
// edit, and that the text it leaves holds the mend and nothing else changed,
// and brings no diagnostic of that code again; a mend that writes what is
// stored leaves the compiled files as they were.
#include <gtest/gtest.h>

#include <algorithm>

#include "scenario/cp1252.h"
#include "tests/tools/broken_sources.h"
#include "tests/tools/lsp/lsp_session.h"
#include "tools/session/source_session.h"

namespace scenario::tool::lsp {
namespace {

using namespace scenario::tool::lsp::testing;
using scenario::testing::BrokenSource;

// Where each line of a Windows-1252 text starts; a character of the
// editor is one byte of it.
std::vector<size_t> line_starts(const std::string& text) {
  std::vector<size_t> starts{0};
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    starts.push_back(i + 1);
  }
  return starts;
}

// The text with the editor's edits of one document applied.
std::string edited(std::string text, const json& edits) {
  const std::vector<size_t> starts = line_starts(text);
  auto offset = [&](const json& p) { return starts.at(p["line"].get<size_t>()) + p["character"].get<size_t>(); };
  std::vector<json> sorted(edits.begin(), edits.end());
  std::sort(sorted.begin(), sorted.end(),
            [&](const json& a, const json& b) { return offset(a["range"]["start"]) > offset(b["range"]["start"]); });
  for (const json& e : sorted) {
    const size_t begin = offset(e["range"]["start"]), end = offset(e["range"]["end"]);
    text.replace(begin, end - begin, *utf8_to_cp1252(e["newText"].get<std::string>()));
  }
  return text;
}

// Both sources opened, then the requests given.
Served opened(const std::string& line, const std::string& train, const std::string& requests = {}) {
  return serve(initialize() + open_doc(kLineUri, "scenario-line", cp1252_to_utf8(line)) +
               open_doc(kTrainUri, "scenario-train", cp1252_to_utf8(train)) + requests);
}

// The bytes the pair compiles to.
CompiledBytes compiled(const std::string& line, const std::string& train) {
  SourceOptions o;
  o.line_source = "Corvale_Mirbosco_linea.txt";
  o.train_source = "Corvale_Mirbosco_731-.txt";
  return compiled_bytes(SourceSession::of_texts(o, ScenarioNames{"Corvale_Mirbosco", "731", {}}, line, train).compiled());
}

json with_code(const json& diagnostics, int32_t code) {
  json out = json::array();
  for (const json& d : diagnostics)
    if (d.value("code", 0) == code) out.push_back(d);
  return out;
}

TEST(LspActions, EachQuickFixMendsItsDiagnosticAndChangesNothingElse) {
  for (const BrokenSource& c : scenario::testing::kBrokenSources) {
    SCOPED_TRACE(c.what);
    std::string line = scenario::testing::builtin_source(true), train = scenario::testing::builtin_source(false);
    std::string& broken = c.in_line_source ? line : train;
    const std::string mended = scenario::testing::written_as(broken, c.was, c.mended);
    broken = scenario::testing::written_as(broken, c.was, c.broken);
    const char* uri = c.in_line_source ? kLineUri : kTrainUri;

    const json found = with_code(opened(line, train).diagnostics(uri), c.code);
    ASSERT_FALSE(found.empty()) << opened(line, train).diagnostics(uri).dump(1);
    const json asked = {{"textDocument", {{"uri", uri}}},
                        {"range", found[0]["range"]},
                        {"context", {{"diagnostics", found}}}};
    const json actions = opened(line, train, request(2, "textDocument/codeAction", asked)).answer(2)["result"];
    const auto action = std::find_if(actions.begin(), actions.end(), [&](const json& a) {
      return a["title"].get<std::string>().find(c.title) != std::string::npos;
    });
    ASSERT_NE(action, actions.end()) << actions.dump(1);
    EXPECT_EQ((*action)["kind"], "quickfix");
    EXPECT_EQ((*action)["diagnostics"][0]["code"], c.code);
    EXPECT_EQ((*action)["diagnostics"][0]["range"], found[0]["range"]);
    EXPECT_EQ((*action)["isPreferred"], c.by_check_fix);
    const json& changes = (*action)["edit"]["changes"];
    ASSERT_EQ(changes.size(), 1u) << changes.dump(1);
    const std::string fixed = edited(broken, changes[uri]);
    EXPECT_EQ(fixed, mended);

    const CompiledBytes before = compiled(line, train);
    broken = fixed;
    EXPECT_EQ(with_code(opened(line, train).diagnostics(uri), c.code), json::array());
    if (c.as_stored) {
      EXPECT_TRUE(compiled(line, train) == before) << "the compiled files changed";
    }
  }
}

TEST(LspActions, ARangeAwayFromEveryMendableDiagnosticGetsNoAction) {
  const std::string line = scenario::testing::builtin_source(true);
  const std::string train = scenario::testing::written_as(scenario::testing::builtin_source(false),
                                                          "velocita,    7600,   130", "velocita,    7600,   132");
  const int row = line_starting(cp1252_to_utf8(train), "velocita,    7600,");
  auto actions_at = [&](int from, int to) {
    const json asked = {{"textDocument", {{"uri", kTrainUri}}},
                        {"range", {{"start", {{"line", row}, {"character", from}}}, {"end", {{"line", row}, {"character", to}}}}},
                        {"context", {{"diagnostics", json::array()}}}};
    return opened(line, train, request(2, "textDocument/codeAction", asked)).answer(2)["result"];
  };
  EXPECT_EQ(actions_at(0, 8), json::array()) << "the keyword, before the speed";
  EXPECT_EQ(actions_at(22, 22).size(), 1u) << "the cursor in the speed";
}

}  // namespace
}  // namespace scenario::tool::lsp
