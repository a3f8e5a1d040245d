// Every surface of the tool is a view of one session of the sources: for a
// table of broken sources, check --json, compile --json, the diagnostics
// plot prints, the report's data, a watch round's page and the language
// server's diagnostics are the same list. And a page of sources shows the
// read-on model: one refused signal leaves every other signal on the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "compiler/error_table.h"
#include "tests/tools/lsp/lsp_session.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tool_run.h"
#include "tools/session/compile_run.h"
#include "tools/view/report_build.h"
#include "tools/watch/watch_page.h"

namespace scenario::tool {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using scenario::testing::run_tool;
using scenario::testing::fresh_scratch_dir;
using scenario::testing::write_bytes;

constexpr const char* kLineName = "Prova_linea.txt";
constexpr const char* kTrainName = "Prova_1-.txt";

// A diagnostic as every surface can tell it: the file (its name only), the
// line and column, the severity, the code and the message.
std::string told(const std::string& file, int line, int column, const std::string& severity, const json& code,
                 const std::string& message) {
  return fs::path(file).filename().string() + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
         severity + " [" + (code.is_null() ? std::string("-") : code.dump()) + "] " + message;
}

std::vector<std::string> told_all(const json& diagnostics) {
  std::vector<std::string> out;
  for (const json& d : diagnostics)
    out.push_back(told(d["file"].is_null() ? std::string() : d["file"].get<std::string>(), d["line"].is_null() ? 0 : d["line"].get<int>(),
                       d["column"].is_null() ? 0 : d["column"].get<int>(), d["severity"].get<std::string>(), d["code"],
                       d["message"].get<std::string>()));
  return out;
}

// The printed diagnostics without the command's summary line.
std::string without_summary(const std::string& err) {
  std::string out;
  size_t at = 0;
  while (at < err.size()) {
    size_t end = err.find('\n', at);
    end = end == std::string::npos ? err.size() : end + 1;
    const std::string line = err.substr(at, end - at);
    if (line.rfind("scenario ", 0) != 0) out += line;
    at = end;
  }
  return out;
}

// What the editor is sent, as the command line would place it: a
// diagnostic of no place stands at the start of the train source.
std::vector<std::string> editor_told(const json& diagnostics, const std::string& file) {
  std::vector<std::string> out;
  for (const json& d : diagnostics)
    out.push_back(told(file, d["range"]["start"]["line"].get<int>() + 1, d["range"]["start"]["character"].get<int>() + 1,
                       d["severity"] == 1 ? "error" : "warning", d.contains("code") ? d["code"] : json(nullptr),
                       d["message"].get<std::string>()));
  return out;
}

std::vector<std::string> as_editor_places_them(const json& check) {
  std::vector<std::string> out;
  for (const json& d : check) {
    std::string file = d["file"].is_null() ? std::string() : d["file"].get<std::string>();
    int line = d["line"].is_null() ? 0 : d["line"].get<int>();
    int column = d["column"].is_null() ? 0 : d["column"].get<int>();
    if (file.empty()) file = kTrainName;
    if (line < 1) line = 1, column = 1;
    out.push_back(told(file, line, column, d["severity"].get<std::string>(), d["code"], d["message"].get<std::string>()));
  }
  std::sort(out.begin(), out.end());
  return out;
}

struct Case {
  std::string name;
  std::string line;
  std::string train;
};

// Named in test listings by its name, not its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::string crlf(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

const std::string kLine = crlf(
    "[generale]\nlunghezza percorso, 10000\n[pendenze]\npendenza, 0, 4\npendenza, 5000, -6\n[fine]\n");

// Sources with several problems of different kinds, then the example of
// every code of the error table (each records exactly its code).
std::vector<Case> cases() {
  std::vector<Case> out = {
      {"two_refused_signals_and_a_rounded_speed", kLine,
       crlf("[generale]\n[velocita]\nvelocita, 0, 123\n[segnali]\nsegnale, 1800, 2, 3, 1, 1, 0, 0, 0,0,0, 0\n"
            "segnale, 1800, 2, 4, 1, 1, 0, 0, 0,0,0, 0\nsegnale, 2800, 2, 4, 1, 1, 0, 0, 0,0,0, 0\n"
            "segnale, 2800, 2, 2, 3, 1, 0, 0, 0,0,0, 0\nsegnale, 3800, 2, 2, 3, 1, 0, 0, 0,0,0, 0\n[fine]\n")},
      {"a_refused_gradient_and_a_misspelt_keyword",
       crlf("[generale]\nlunghezza percorso, 10000\n[pendenze]\npendenza, x, 4\npendnza, 3000, 2\n[fine]\n"),
       crlf("[generale]\n[segnali]\nsegnale, 1800, 2, 3, 1, 1, 0, 0, 0,0,0, 0\n[fine]\n")},
  };
  for (const ErrorInfo& e : error_table()) {
    if (e.example.no_line_source) continue;  // no pair of sources to look at
    const ExampleTexts texts = example_texts(e.example);
    out.push_back({"error_" + std::to_string(e.code), *texts.line, texts.train});
  }
  return out;
}

class EverySurface : public ::testing::TestWithParam<Case> {};

TEST_P(EverySurface, GivesTheDiagnosticsOfCheck) {
  const Case& c = GetParam();
  const fs::path dir = fresh_scratch_dir("views_" + c.name);
  write_bytes(dir / kLineName, c.line);
  write_bytes(dir / kTrainName, c.train);

  const auto check = run_tool({"check", kLineName, kTrainName, "--json"}, dir);
  const json checked = json::parse(check.out)["diagnostics"];
  const std::vector<std::string> expected = told_all(checked);
  ASSERT_FALSE(expected.empty()) << "the case shows nothing: " << check.err;

  const auto compile = run_tool({"compile", kLineName, kTrainName, "--json", "--out", "out"}, dir);
  EXPECT_EQ(told_all(json::parse(compile.out)["diagnostics"]), expected) << "compile";

  const auto plot = run_tool({"plot", kLineName, kTrainName, "--out", "p.svg"}, dir);
  EXPECT_EQ(without_summary(plot.err), without_summary(check.err)) << "plot";

  SourceOptions o;
  o.line_source = (dir / kLineName).string();
  o.train_source = (dir / kTrainName).string();
  const Result<ReportMade> report = report_of_sources(o);
  if (report.ok()) {
    EXPECT_EQ(told_all(report.value().data["diagnostics"]), expected) << "report";
  } else {
    // No track grid: nothing to draw, and the diagnostics told instead (of
    // the files as named here, from outside their directory).
    std::string told_here = report.failure().message;
    const std::string prefix = (dir / "").string();
    for (size_t at; (at = told_here.find(prefix)) != std::string::npos;) told_here.erase(at, prefix.size());
    EXPECT_EQ(without_summary(told_here), without_summary(check.err)) << "report";
  }

  CompileOptions co;
  static_cast<SourceOptions&>(co) = o;
  const RoundPage round = round_page(compile_sources(co, false, "watch"));
  EXPECT_EQ(told_all(json::parse(round.data)["diagnostics"]), expected) << "watch";

  using namespace lsp::testing;
  const std::string line_uri = "file:///scenari/" + std::string(kLineName);
  const std::string train_uri = "file:///scenari/" + std::string(kTrainName);
  const Served s = serve(initialize() + open_doc(line_uri, "scenario-line", cp1252_to_utf8(c.line)) +
                         open_doc(train_uri, "scenario-train", cp1252_to_utf8(c.train)) + request(99, "shutdown") +
                         notify("exit"));
  std::vector<std::string> editor = editor_told(s.diagnostics(line_uri), kLineName);
  for (std::string& d : editor_told(s.diagnostics(train_uri), kTrainName)) editor.push_back(std::move(d));
  std::sort(editor.begin(), editor.end());
  EXPECT_EQ(editor, as_editor_places_them(checked)) << "language server";
}

INSTANTIATE_TEST_SUITE_P(BrokenSources, EverySurface, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& i) { return i.param.name; });

// One refused signal: the page of the sources shows every other signal the
// author wrote, says where the compile stops, and the refusal stands in the
// diagnostics at the signal's place.
TEST(ReadOnPage, OneRefusedSignalLeavesEveryOtherSignalOnThePage) {
  std::string signals;
  for (int i = 0; i < 26; ++i)
    signals += "segnale, " + std::to_string(1000 + 300 * i) + ", 2, 3, 1, 1, 0, 0, 0,0,0, 0\n";
  // The seventh signal falls on the cell of the sixth.
  const std::string refused = "segnale, 2500, 2, 4, 1, 1, 0, 0, 0,0,0, 0\n";
  const size_t seventh = signals.find("segnale, 2800");
  const std::string train = crlf("[generale]\n[segnali]\n" + signals.substr(0, seventh) + refused +
                                 signals.substr(seventh) + "[fine]\n");
  const fs::path dir = fresh_scratch_dir("views_read_on");
  write_bytes(dir / kLineName, kLine);
  write_bytes(dir / kTrainName, train);
  SourceOptions o;
  o.line_source = (dir / kLineName).string();
  o.train_source = (dir / kTrainName).string();
  const Result<ReportMade> made = report_of_sources(o);
  ASSERT_TRUE(made.ok()) << made.failure().message;
  const json& d = made.value().data;
  EXPECT_EQ(d["counts"]["signals"], 26);
  EXPECT_TRUE(made.value().holds_errors);
  ASSERT_FALSE(d["notes"].empty());
  EXPECT_NE(d["notes"][0].get<std::string>().find("The compile stops at " + o.train_source + ":9:"),
            std::string::npos)
      << d["notes"][0];
  ASSERT_EQ(d["diagnostics"].size(), 1u);
  EXPECT_EQ(d["diagnostics"][0]["metres"], 2500);
  EXPECT_EQ(d["diagnostics"][0]["stops_compile"], true);

  // The compiled files would hold only what comes before the refusal.
  const auto compile = run_tool({"compile", kLineName, kTrainName, "--json", "--write-on-error"}, dir);
  EXPECT_EQ(compile.status, 1) << compile.err;
  const auto dump = run_tool({"report", "Prova_1.dat", "--out", "compiled.html"}, dir);
  EXPECT_NE(scenario::testing::read_bytes(dir / "compiled.html").find("\"signals\":6,"), std::string::npos);
}

}  // namespace
}  // namespace scenario::tool
