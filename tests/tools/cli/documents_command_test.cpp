// scenario documents, and compile --documents, run as an author runs them:
// the built-in documents again from init's sources and settings, an
// author's own train with and without settings, the cuts as warnings, and
// the documents in the same set as the compiled files.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "scenario/cp1252.h"
#include "tests/scenario/document_layout.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tool_run.h"

namespace scenario::testing {
namespace {

using nlohmann::json;

const char* const kDocuments[] = {"_scheda_treno.txt", "_rallentamenti.txt", "_note.txt"};

std::vector<std::string> utf8_file_lines(const fs::path& p) {
  std::vector<std::string> lines;
  const std::string bytes = read_bytes(p);
  size_t start = 0;
  while (start < bytes.size()) {
    const size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << p << " does not end with CR LF";
      break;
    }
    lines.push_back(cp1252_to_utf8(bytes.substr(start, end - start)));
    start = end + 2;
  }
  return lines;
}

TEST(DocumentsCommand, InitsSourcesAndSettingsGiveTheBuiltInDocumentsByteForByte) {
  const fs::path dir = fresh_scratch_dir("documents-builtin");
  ASSERT_EQ(run_tool({"init", "src"}, dir).status, 0);
  const std::vector<std::string> sources = {"src/Corvale_Mirbosco_linea.txt", "src/Corvale_Mirbosco_731-.txt"};
  // The built-in timetable's sections too fast (warning 370) are not the
  // documents' concern.
  std::vector<std::string> args = {"documents", sources[0], sources[1], "--out", "out", "--allow", "370"};
  const ToolRun r = run_tool(args, dir);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  for (const char* d : kDocuments) {
    const std::string name = std::string("Corvale_Mirbosco_731") + d;
    EXPECT_EQ(read_bytes(dir / "out" / name), read_bytes(dir / "src" / name)) << name;
  }
  // Without its settings the sheet keeps its rows but leaves the boxes of
  // classification and locked mass blank and has no footnote.
  fs::rename(dir / "src" / "Corvale_Mirbosco_731_documenti.txt", dir / "settings.txt");
  EXPECT_EQ(run_tool(args, dir).status, 0);
  const auto plain = utf8_file_lines(dir / "out" / "Corvale_Mirbosco_731_scheda_treno.txt");
  ASSERT_EQ(plain.size(), 202u);
  EXPECT_EQ(plain[10], " |                   |              |                   |       ");
  EXPECT_EQ(plain[48], "");
  // Given by name, the settings give the built-in documents again.
  args.insert(args.end(), {"--settings", "settings.txt"});
  EXPECT_EQ(run_tool(args, dir).status, 0);
  EXPECT_EQ(read_bytes(dir / "out" / "Corvale_Mirbosco_731_scheda_treno.txt"),
            read_bytes(dir / "src" / "Corvale_Mirbosco_731_scheda_treno.txt"));
  fs::remove_all(dir);
}

TEST(DocumentsCommand, CompileWritesThemInTheSetOfTheCompiledFiles) {
  const fs::path dir = fresh_scratch_dir("documents-compile");
  ASSERT_EQ(run_tool({"init", "src"}, dir).status, 0);
  const ToolRun r = run_tool({"compile", "src/Corvale_Mirbosco_linea.txt", "src/Corvale_Mirbosco_731-.txt", "--out",
                              "out", "--documents", "--json"},
                             dir);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(json::parse(r.out)["files"],
            json({"Corvale_Mirbosco_linea.dat", "Corvale_Mirbosco_731.sim", "Corvale_Mirbosco_731.dat",
                  "Corvale_Mirbosco_731_scheda_treno.txt", "Corvale_Mirbosco_731_rallentamenti.txt",
                  "Corvale_Mirbosco_731_note.txt"}));
  for (const char* d : kDocuments) {
    const std::string name = std::string("Corvale_Mirbosco_731") + d;
    EXPECT_EQ(read_bytes(dir / "out" / name), read_bytes(dir / "src" / name)) << name;
  }
  fs::remove_all(dir);
}

// An author's train: its documents keep the layout, the settings beside the
// sources fill the boxes, a settings line that does not read is passed over
// with a warning, and a name too long for its column is cut with warning
// 360 at the name, an error under --deny 360.
TEST(DocumentsCommand, AnAuthorsTrainWithItsSettingsAndItsCuts) {
  const fs::path dir = fresh_scratch_dir("documents-author");
  write_bytes(dir / "Valle_linea.txt", "[generale]\r\nlunghezza percorso, 10000\r\n[fine]\r\n");
  write_bytes(dir / "Valle_12-.txt",
              "[generale]\r\npercentuale massa frenata, 120\r\n[vel_limite]\r\nvelocita, 0, 100\r\n"
              "velocita, 3000, 130\r\n[stazioni]\r\n"
              "stazione, 1000, 2, 200, 1,0,0, 1,1,0, 2,1,1, 1, 12,10,0, Borgo\r\n"
              "stazione, 5000, 2, 200, 1,0,0, 1,1,0, 2,1,1, 1, 12,20,0, Villa\r\n"
              "[rallentamenti]\r\nrallentamento, 2000, 60, 300, 0, 0, 0\r\n[fine]\r\n");
  write_bytes(dir / "Valle_12_documenti.txt",
              "classificazione, REGIONALE\r\nmassa bloccata, 300T\r\ncolore, rosso\r\nrecupero, 1.5, Villa\r\n");
  const std::vector<std::string> args = {"documents", "Valle_linea.txt", "Valle_12-.txt", "--out", "out"};
  const ToolRun r = run_tool(args, dir);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("Valle_12_documenti.txt:3:1: warning: the document settings pass over this line"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.out, (fs::path("out") / "Valle_12_scheda_treno.txt").string() + "\n" +
                       (fs::path("out") / "Valle_12_rallentamenti.txt").string() + "\n" +
                       (fs::path("out") / "Valle_12_note.txt").string() + "\n");
  const auto sheet = utf8_file_lines(dir / "out" / "Valle_12_scheda_treno.txt");
  const SheetLayout layout = check_sheet_layout(sheet);
  ASSERT_EQ(layout.page_rows.size(), 1u);
  EXPECT_EQ(layout.page_rows[0],
            (std::vector<std::string>{
                // The limit from 0 m has its row before the first station.
                " | 100 | 100 |   0.000  | 100 | Cippo Km.0,000             |                |     |",
                " |     |     |   1.000  |     | Borgo                      |      12.10     |     |",
                " | 130 | 130 |   3.000  | 130 | Cippo Km.3,000             |                |     |",
                " |     |     |   5.000  |     | Villa                      |      12.20     | 1.5 |",
            }));
  EXPECT_EQ(sheet[5], " |   TRENO n.12      |                   da: Borgo                 |    V130 C    |");
  EXPECT_EQ(sheet[6], " |___________________|                    a: Villa                 |     120%     |");
  EXPECT_EQ(sheet[10], " |     REGIONALE     |              |        300T       |       ");
  const auto order = check_order_layout(utf8_file_lines(dir / "out" / "Valle_12_rallentamenti.txt"));
  ASSERT_EQ(order.size(), 1u);
  EXPECT_NE(order[0].find("| Borgo - Villa "), std::string::npos) << order[0];

  std::string train = read_bytes(dir / "Valle_12-.txt");
  train.replace(train.find("Villa"), 5, "Villa San Giovanni della Vecchia Torre");
  write_bytes(dir / "Valle_12-.txt", train);
  const ToolRun cut = run_tool(args, dir);
  EXPECT_EQ(cut.status, 0) << cut.err;
  EXPECT_NE(cut.err.find("Valle_12-.txt:8:1: warning: timetable sheet: arrival, station name \"Villa San"), std::string::npos)
      << cut.err;
  EXPECT_NE(cut.err.find("[warning 360]"), std::string::npos) << cut.err;
  // The order's "Borgo - Villa San ..." is made of the train's names: its
  // warning stands at the name that made it too wide.
  EXPECT_NE(cut.err.find("Valle_12-.txt:8:1: warning: slowdown order: stations of a slowdown \"Borgo - Villa San"),
            std::string::npos)
      << cut.err;
  check_sheet_layout(utf8_file_lines(dir / "out" / "Valle_12_scheda_treno.txt"));
  std::vector<std::string> denied = args;
  denied.insert(denied.end(), {"--deny", "360"});
  EXPECT_EQ(run_tool(denied, dir).status, 1);
  // check gives the same warnings.
  const ToolRun checked = run_tool({"check", "Valle_linea.txt", "Valle_12-.txt"}, dir);
  EXPECT_NE(checked.err.find("[warning 360]"), std::string::npos) << checked.err;
  fs::remove_all(dir);
}

// A train source whose records do not read gives no document: the error
// says why, and nothing is written.
TEST(DocumentsCommand, ATrainWhoseRecordsDoNotReadGetsNone) {
  const fs::path dir = fresh_scratch_dir("documents-unread");
  write_bytes(dir / "V_linea.txt", "[generale]\r\nlunghezza percorso, 10000\r\n[fine]\r\n");
  write_bytes(dir / "V_1-.txt", "[generale]\r\nvelocita, 0, 99999999999\r\n[fine]\r\n");
  const ToolRun r = run_tool({"documents", "V_linea.txt", "V_1-.txt", "--out", "out", "--json"}, dir);
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("V_1-.txt:2:14: error:"), std::string::npos) << r.err;
  EXPECT_EQ(json::parse(r.out)["files"], json::array());
  EXPECT_FALSE(fs::exists(dir / "out"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace scenario::testing
