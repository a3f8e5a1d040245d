// The data of the report page: what it holds for the built-in scenario and
// for small fixtures, made from the sources and from the compiled files,
// and the page that carries it.
#include <gtest/gtest.h>

#include <algorithm>

#include "scenario/text_file.h"
#include <span>
#include <string>
#include <vector>

#include "compiler/route_model.h"
#include "scenario/builtin_texts.h"
#include "scenario/chainage.h"
#include "scenario/cp1252.h"
#include "scenario/text_file.h"
#include "scenario/document_settings.h"
#include "tests/tools/sample_scenario.h"
#include "tests/support/builtin_timetable.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tool_run.h"
#include "tools/cli/exit_status.h"
#include "tools/view/report_build.h"
#include "tools/view/report_html.h"
#include "scenario/kilometre_posts.h"

namespace scenario::tool {
namespace {

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;
using scenario::testing::fresh_scratch_dir;
using scenario::testing::read_bytes;
using scenario::testing::crlf_text;
using scenario::testing::write_bytes;

// A page made, as the command would end: its data, exit status and messages.
struct ReportOutcome {
  json data;
  int status = 0;
  std::string messages;
};

ReportOutcome outcome_of(const Result<ReportMade>& made) {
  if (!made.ok()) return {nullptr, exit_status_of(made.failure().kind), made.failure().message};
  return {made.value().data, made.value().holds_errors ? kExitCompileError : kExitClean, made.value().messages};
}

// The sources of a scenario written into dir as ROUTE_linea.txt and
// ROUTE_TRAIN-.txt; returns the report of them.
ReportOutcome report_of(const fs::path& dir, const std::string& line, const std::string& train,
                        const std::string& route = "Prova", const std::string& number = "1") {
  const fs::path l = dir / (route + "_linea.txt");
  const fs::path t = dir / (route + "_" + number + "-.txt");
  write_bytes(l, line);
  write_bytes(t, train);
  SourceOptions o;
  o.line_source = l.string();
  o.train_source = t.string();
  return outcome_of(report_of_sources(o));
}

std::string source_line(const std::string& text, int line) {
  size_t at = 0;
  for (int i = 1; i < line; ++i) at = text.find('\n', at) + 1;
  return text.substr(at, text.find('\n', at) - at);
}

const std::string kSmallLine =
    "[generale]\r\nlunghezza percorso, 10000\r\n[curve]\r\ncurvad3, 1000, 300\r\ncurvas5, 4000, 250\r\n"
    "[pendenze]\r\npendenza, 0, 4\r\npendenza, 5000, -6\r\n[fine]\r\n";

// The page of sources carries the running times: the fastest run under the
// speed limits, and each section's scheduled ends with the fastest run from
// its departure, the sections the train cannot keep marked.
TEST(ReportData, TheRunningTimesOfSourcesMarkTheSectionsTheTrainCannotKeep) {
  const fs::path dir = fresh_scratch_dir("report-timing");
  const std::string train = crlf_text({"[generale]", "[vel_limite]", "velocita, 0, 100", "velocita, 4000, 60",
                                       "velocita, 5000, 100", "[stazioni]",
                                       "stazione, 1000, 2, 200, 0,0,0, 0,0,0, 0,0,0, 0, 12,10,0, Borgo",
                                       "stazione, 8000, 2, 200, 0,0,0, 0,0,0, 0,0,0, 0, 12,11,0, Poggio",
                                       "stazione, 9500, 2, 200, 0,0,0, 0,0,0, 0,0,0, 0, 12,20,0, Piana", "[fine]"});
  const ReportOutcome r = report_of(dir, kSmallLine, train);
  ASSERT_EQ(r.status, 0) << r.messages;
  const json& t = r.data["timing"];
  ASSERT_TRUE(t.is_object()) << r.data["timing"].dump();
  ASSERT_EQ(t["sections"].size(), 2u);
  const json& fast = t["sections"][0];
  EXPECT_EQ(fast["from"], "Borgo");
  EXPECT_EQ(fast["to"], "Poggio");
  EXPECT_TRUE(fast["impossible"].get<bool>());
  EXPECT_FALSE(t["sections"][1]["impossible"].get<bool>());
  for (const json& s : t["sections"]) {
    // The line runs from the departure to where the fastest run arrives.
    const json& line = s["line"];
    EXPECT_EQ(line.front(), json::array({s["from_m"], s["departure"]}));
    EXPECT_EQ(line.back()[0], s["to_m"]);
    EXPECT_NEAR(line.back()[1].get<double>() - s["departure"].get<double>(), s["minimum_s"].get<double>(), 0.11);
  }
  // The run keeps under the speed strip: 60 km/h from 4000 m until the
  // whole train has passed 5000 m.
  bool slowed = false;
  for (const json& p : t["run"]) {
    const int64_t at = p[0].get<int64_t>();
    for (const json& run : r.data["strips"]["speed"]) {
      if (at >= run[0].get<int64_t>() && at < run[1].get<int64_t>()) {
        EXPECT_LE(p[1].get<double>(), run[2].get<double>()) << at;
      }
    }
    slowed = slowed || (at > 4000 && at < 5000 && p[1].get<double>() == 60.0);
  }
  EXPECT_TRUE(slowed);
  // The graph's data is in the page.
  EXPECT_NE(report_html(r.data).find("id=\"time-distance\""), std::string::npos);
  fs::remove_all(dir);
}

TEST(ReportData, BuiltInScenarioFromItsSources) {
  const fs::path dir = fresh_scratch_dir("report-builtin");
  // The built-in texts are kept in UTF-8; the sources are Windows-1252.
  // Their lists end in a marker line that is never written: the sources
  // here are the ones the one-shot run writes.
  auto written = [](std::span<const std::string_view> list) {
    std::vector<std::string_view> lines;
    for (std::string_view l : list)
      if (l != scenario::kEndMarker) lines.push_back(l);
    return utf8_to_cp1252(crlf_text(lines)).value_or("");
  };
  const std::string line = written(builtin_line_text());
  const std::string train = written(builtin_train_text());
  const ReportOutcome r = report_of(dir, line, train, "Corvale_Mirbosco", "731");
  ASSERT_EQ(r.status, 0) << r.messages;
  const json& d = r.data;
  EXPECT_EQ(d["route"], "Corvale_Mirbosco");
  EXPECT_EQ(d["train"], "731");
  EXPECT_EQ(d["length"], 220000);
  EXPECT_EQ(d["extent"], 227000);
  EXPECT_TRUE(d["kilometres"]["reference"].get<bool>());
  // No diagnostic but the timetable's sections too fast.
  EXPECT_TRUE(scenario::testing::without_timetable_warnings(d["diagnostics"]).empty()) << d["diagnostics"].dump();

  // Every object names the record that placed it, and the record's first
  // field is the position that put the object into its cell.
  size_t signals = 0;
  for (const json& o : d["objects"]) {
    ASSERT_FALSE(o["record"].is_null()) << o.dump();
    const json& rec = d["records"][o["record"].get<size_t>()];
    const std::string& text = rec["file"].get<std::string>().ends_with("linea.txt") ? line : train;
    EXPECT_NE(source_line(text, rec["line"]).find(rec["keyword"].get<std::string>()), std::string::npos) << rec.dump();
    if (o["kind"] == cell_kind::kSignal) {
      ++signals;
      EXPECT_EQ(rec["format"], "segnale");
      const int64_t position = std::stoll(rec["written"][0].get<std::string>());
      EXPECT_EQ(o["at"].get<int64_t>(), position / 50 * 50) << rec.dump();
    }
  }
  EXPECT_EQ(signals, d["signals"].size());
  EXPECT_EQ(d["counts"]["signals"], signals);
  const json& signal_format = d["formats"]["segnale"]["fields"][0];
  EXPECT_EQ(signal_format["name"], "posizione");
  EXPECT_EQ(signal_format["unit"], "m");

  // Stations: the table's, each with its kilometre as the driver's
  // documents read it and its source record.
  ASSERT_FALSE(d["stations"].empty());
  EXPECT_EQ(d["stations"].size(), d["timetable"].size());
  for (const json& s : d["stations"]) {
    EXPECT_EQ(s["kilometre"], chainage_metres(s["position"].get<int32_t>())) << s.dump();
    EXPECT_EQ(d["records"][s["source"].get<size_t>()]["format"], "stazione");
    EXPECT_EQ(s["stop_cell"].is_null(), s["passes"].get<bool>()) << s.dump();
  }

  // The three slowdowns of the train text, each with its warning board
  // before its start, from one record.
  ASSERT_EQ(d["slowdowns"].size(), 3u);
  const int from[] = {9250, 53750, 158400};
  for (size_t i = 0; i < 3; ++i) {
    const json& s = d["slowdowns"][i];
    EXPECT_EQ(s["from"].get<int>(), from[i] / 50 * 50) << s.dump();
    EXPECT_GT(s["to"].get<int>(), s["from"].get<int>());
    EXPECT_LT(s["warning_board"].get<int>(), s["from"].get<int>());
    EXPECT_EQ(d["records"][s["record"].get<size_t>()]["format"], "rallentamento");
  }
  EXPECT_FALSE(d["strips"]["curves"].empty());
}

TEST(ReportKilometres, FollowTheReferenceAsTheDriversDocumentsDo) {
  // The built-in line's posts, as the timetable reads them, at every cell.
  RouteModel m;
  m.table[record::kKilometreThree] = ScenarioRecord{0, builtin_junction().position, builtin_junction().main_line_origin, 0, 0, ""};
  const auto stretches = kilometre_stretches(m.table, 227000);
  for (int32_t x = 0; x <= 227000; x += 50) ASSERT_EQ(kilometre_reading(stretches, x), chainage_metres(x)) << x;

  // No reference: the posts are the metres.
  const ScenarioTable none{};
  EXPECT_FALSE(has_kilometre_reference(none));
  const auto plain = kilometre_stretches(none, 17000);
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(kilometre_reading(plain, 12345), 12345);
}

TEST(ReportData, CurvesGradientsAndAFixtureWithoutStations) {
  const fs::path dir = fresh_scratch_dir("report-small");
  // A train source needs a record: one without any is an error of the check.
  const ReportOutcome r = report_of(dir, kSmallLine, "[generale]\r\nnumero vetture, 16\r\n[fine]\r\n");
  ASSERT_EQ(r.status, 0) << r.messages;
  const json& d = r.data;
  EXPECT_EQ(d["strips"]["curves"], json::parse(R"([[1000, 1300, "right", 3], [4000, 4250, "left", 5]])"));
  const json& g = d["strips"]["gradient"];
  ASSERT_GE(g.size(), 2u);
  EXPECT_EQ(g[0][2], 4);
  EXPECT_EQ(g[1][0], 5000);
  EXPECT_EQ(g[1][2], -6);
  EXPECT_FALSE(d["kilometres"]["reference"].get<bool>());
  EXPECT_TRUE(d["stations"].empty());
  EXPECT_FALSE(d["plan"]["points"].empty());
}

TEST(ReportData, DiagnosticsStandAtTheirPlaceAndTheStatusTellsOfErrors) {
  const fs::path dir = fresh_scratch_dir("report-broken");
  // Two signals in one cell: the second is refused (code 16) at 2800 m.
  const std::string train =
      "[generale]\r\n[segnali]\r\nsegnale, 2800, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n"
      "segnale, 2810, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n[fine]\r\n";
  const ReportOutcome r = report_of(dir, "[generale]\r\nlunghezza percorso, 10000\r\n[fine]\r\n", train);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.messages.find("[code 16]"), std::string::npos) << r.messages;
  const json& d = r.data;
  ASSERT_FALSE(d.is_null());
  const auto e = std::find_if(d["diagnostics"].begin(), d["diagnostics"].end(),
                              [](const json& x) { return x["code"] == 16; });
  ASSERT_NE(e, d["diagnostics"].end()) << d["diagnostics"].dump();
  EXPECT_EQ((*e)["severity"], "error");
  EXPECT_EQ((*e)["line"], 4);
  EXPECT_EQ((*e)["metres"].get<int>() / 50, 2800 / 50);
  EXPECT_FALSE((*e)["related"].empty());
  EXPECT_EQ(d["counts"]["errors"], 1);

  // Without a route length there is nothing to draw.
  const ReportOutcome none = report_of(dir, "[generale]\r\n[fine]\r\n", train);
  EXPECT_EQ(none.status, 2);
  EXPECT_TRUE(none.data.is_null());
}

// The page of sources carries the timetable sheet and the slowdown order as
// the driver reads them: with the built-in settings beside the built-in
// sources, line for line the built-in documents.
TEST(ReportData, DriverDocumentsOfTheSourcesLineForLine) {
  const fs::path dir = fresh_scratch_dir("report-documents");
  write_bytes(dir / "Corvale_Mirbosco_731_documenti.txt",
              utf8_to_cp1252(crlf_text(builtin_settings_text())).value_or(""));
  const std::string line = utf8_to_cp1252(crlf_text(builtin_line_text())).value_or("");
  const std::string train = utf8_to_cp1252(crlf_text(builtin_train_text())).value_or("");
  const ReportOutcome r = report_of(dir, line, train, "Corvale_Mirbosco", "731");
  ASSERT_EQ(r.status, 0) << r.messages;
  const json& documents = r.data["documents"];
  ASSERT_TRUE(documents.is_object()) << documents.dump();
  const std::pair<const char*, std::span<const std::string_view>> expected[] = {
      {"sheet", builtin_timetable_sheet()}, {"order", builtin_slowdown_order()}};
  for (const auto& [key, lines] : expected) {
    std::vector<std::string> want(lines.begin(), lines.end() - 1);  // without the end marker
    EXPECT_EQ(documents[key].get<std::vector<std::string>>(), want) << key;
  }
  fs::remove_all(dir);
}

TEST(ReportData, CompiledFilesGiveTheSameLineWithoutSourcesAndTellOfBadCheckCodes) {
  const fs::path dir = fresh_scratch_dir("report-compiled");
  const RouteModel m = scenario::testing::sample_model();
  const FileNames n = scenario::testing::write_sample_files(m, dir);
  const ReportOutcome r = outcome_of(report_of_compiled({(dir / n.track_file).string()}));
  ASSERT_EQ(r.status, 0) << r.messages;
  const json& d = r.data;
  EXPECT_EQ(d["from"], "compiled");
  EXPECT_TRUE(d["documents"].is_null());  // no train text, no documents
  EXPECT_EQ(d["files"].size(), 3u);  // the scenario and profile files beside it were found
  EXPECT_EQ(d["stations"].size(), 2u);
  EXPECT_EQ(d["stations"][0]["name"], "Citt\xC3\xA0 Alta");
  EXPECT_TRUE(std::all_of(d["checks"].begin(), d["checks"].end(), [](const json& c) { return c["ok"] == true; }));
  for (const json& o : d["objects"]) EXPECT_TRUE(o["record"].is_null());
  ASSERT_EQ(d["slowdowns"].size(), 1u);
  EXPECT_EQ(d["slowdowns"][0]["warning_board"], (76 - 1) * 50);
  EXPECT_EQ(d["slowdowns"][0]["from"], (100 - 1) * 50);
  EXPECT_EQ(d["slowdowns"][0]["to"], (110 - 1) * 50);

  // A scenario file whose check code was changed: the page says so.
  RouteModel bad = m;
  bad.table[record::kRoute].long4 += 1;
  const fs::path other = fresh_scratch_dir("report-compiled-bad");
  const FileNames b = scenario::testing::write_sample_files(bad, other);
  const ReportOutcome rb = outcome_of(report_of_compiled({(other / b.track_file).string()}));
  EXPECT_EQ(rb.status, 1);
  EXPECT_TRUE(std::any_of(rb.data["checks"].begin(), rb.data["checks"].end(),
                          [](const json& c) { return c["ok"] == false && !c["expected"].is_null(); }));
}

TEST(ReportHtml, TheDataCannotEndItsElementAndThePageIsWhole) {
  json d = {{"version", 1}, {"title", "A </script><!-- <b>"}, {"bad", std::string("\xFF\xFE")}};
  const std::string text = report_data_text(d);
  EXPECT_EQ(text.find('<'), std::string::npos);
  EXPECT_EQ(json::parse(text)["title"], "A </script><!-- <b>");
  const std::string page = report_html(d);
  // The title element escapes the text; the data and the script are the
  // only two script elements.
  EXPECT_NE(page.find("<title>A &lt;/script&gt;"), std::string::npos);
  size_t closes = 0;
  for (size_t at = page.find("</script>"); at != std::string::npos; at = page.find("</script>", at + 1)) ++closes;
  EXPECT_EQ(closes, 2u);
  EXPECT_EQ(report_page_script().find("</"), std::string::npos);
  EXPECT_NE(page.find("window.scenarioReport"), std::string::npos);
  // Nothing is fetched: no address anywhere but the SVG namespace and the
  // editor's scheme that the links to the sources are made with (followed
  // only when clicked).
  std::string without_namespace = page;
  for (const std::string ns : {"http://www.w3.org/2000/svg", "vscode://scenario-authors.scenario-sources/open"})
    for (size_t at; (at = without_namespace.find(ns)) != std::string::npos;) without_namespace.erase(at, ns.size());
  EXPECT_EQ(without_namespace.find("://"), std::string::npos);
}

}  // namespace
}  // namespace scenario::tool
