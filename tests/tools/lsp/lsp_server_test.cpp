// The language server in this process: the protocol's errors for input
// that is no message or asks for what cannot be given, the pairing of a
// line and a train source, UTF-16 places around a non-ASCII station name,
// and the help that follows the cursor.
#include "tools/lsp/lsp_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "compiler/arith.h"
#include "compiler/keywords.h"
#include "compiler/source_formats.h"
#include "tests/support/builtin_timetable.h"
#include "tests/tools/lsp/lsp_session.h"
#include "tools/lsp/lsp_diagnostics.h"
#include "tools/lsp/lsp_nesting.h"

namespace scenario::tool::lsp {
namespace {

using namespace scenario::tool::lsp::testing;

// The error codes of every answer to a request, in order.
std::vector<int> error_codes(const Served& s) {
  std::vector<int> codes;
  for (const json& m : s.messages)
    if (m.is_object() && m.contains("error")) codes.push_back(m["error"]["code"].get<int>());
  return codes;
}

TEST(LspServer, MalformedInputGetsTheProtocolsErrorsAndTheServerGoesOn) {
  struct Case {
    const char* what;
    std::string input;
    std::vector<int> errors;
  };
  const std::string hover_nowhere = request(7, "textDocument/hover", at("file:///x/A_linea.txt", 0, 0));
  const Case cases[] = {
      {"not JSON", framed("{\"jsonrpc\": \"2.0\", oops"), {rpc_error::kParseError}},
      {"JSON that is no object", framed("[1, 2]"), {rpc_error::kInvalidRequest}},
      {"an id that is neither number nor string", framed(R"({"jsonrpc":"2.0","id":[1],"method":"shutdown"})"),
       {rpc_error::kInvalidRequest}},
      {"no method", framed(R"({"jsonrpc":"2.0","id":5})"), {rpc_error::kInvalidRequest}},
      {"a header block without a length", "Content-Type: application/json\r\n\r\n", {rpc_error::kParseError}},
      {"a length that is no number", "Content-Length: 12a\r\n\r\n", {rpc_error::kParseError}},
      {"a header line without a colon", "hello\r\n\r\n", {rpc_error::kParseError}},
      {"a header line of 5000 bytes", std::string(5000, 'x') + "\r\n\r\n", {rpc_error::kParseError}},
      {"an unknown method", request(7, "textDocument/rename"), {rpc_error::kMethodNotFound}},
      {"a document that is not open", hover_nowhere, {rpc_error::kInvalidParams}},
      {"parameters that do not fit", request(7, "textDocument/hover", {{"textDocument", 3}}),
       {rpc_error::kInvalidParams}},
      {"a second initialize", request(7, "initialize"), {rpc_error::kInvalidRequest}},
      {"an unknown notification", notify("$/setTrace", {{"value", "off"}}), {}},
      {"a response the server awaits not", framed(R"({"jsonrpc":"2.0","id":3,"result":null})"), {}},
      // Nesting: refused unread beyond the bound, read within it, and not
      // counted inside strings.
      {"a request nested 200000 levels deep",
       framed(R"({"jsonrpc":"2.0","id":7,"method":"textDocument/hover","params":)" + std::string(200000, '[') +
              std::string(200000, ']') + "}"),
       {rpc_error::kParseError}},
      {"a notification nested 200000 levels deep",
       framed(R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":)" +
              std::string(200000, '[') + std::string(200000, ']') + "}}"),
       {rpc_error::kParseError}},
      {"a request nested as deep as a message may be",
       framed(R"({"jsonrpc":"2.0","id":7,"method":"textDocument/hover","params":)" +
              std::string(kDeepestMessage - 1, '[') + std::string(kDeepestMessage - 1, ']') + "}"),
       {rpc_error::kInvalidParams}},
      {"a text of brackets and quotes",
       open_doc(kLineUri, "scenario-line",
                "[generale]\r\n\"" + std::string(5000, '[') + "\\\"" + std::string(5000, '{')),
       {}},
  };
  for (const Case& c : cases) {
    const Served s = serve(initialize() + c.input + request(99, "shutdown") + notify("exit"));
    EXPECT_EQ(error_codes(s), c.errors) << c.what;
    EXPECT_TRUE(s.answer(99).contains("result")) << c.what << ": the server did not go on";
    EXPECT_EQ(s.end, LspEnd::kShutDownFirst) << c.what;
  }
}

TEST(LspServer, NotificationsThatDoNotFitAreLoggedNotAnswered) {
  const std::string no_text = notify("textDocument/didOpen", {{"textDocument", {{"uri", kLineUri}}}});
  const std::string change_closed = change_doc(kTrainUri, 2, "[generale]\r\n");
  const std::string part_change = notify(
      "textDocument/didChange",
      {{"textDocument", {{"uri", kLineUri}, {"version", 2}}},
       {"contentChanges", {{{"range", {{"start", {{"line", 0}, {"character", 0}}}, {"end", {{"line", 0}, {"character", 1}}}}},
                            {"text", "x"}}}}});
  const Served s = serve(initialize() + no_text + change_closed + open_doc(kLineUri, "scenario-line", "[generale]\r\n") +
                         part_change + request(99, "shutdown") + notify("exit"));
  int logged = 0;
  for (const json& m : s.messages) logged += m.value("method", "") == "window/logMessage";
  EXPECT_EQ(logged, 3);
  EXPECT_TRUE(error_codes(s).empty());
  EXPECT_EQ(s.end, LspEnd::kShutDownFirst);
}

TEST(LspServer, TheLifecycleAndItsExitStatus) {
  // Before initialize a request is refused; after shutdown too.
  Served s = serve(request(2, "textDocument/documentSymbol", at(kLineUri, 0, 0)) + initialize() +
                   request(3, "shutdown") + request(4, "shutdown") + notify("exit") + request(5, "shutdown"));
  EXPECT_EQ(s.answer(2)["error"]["code"], rpc_error::kServerNotInitialized);
  EXPECT_TRUE(s.answer(3)["result"].is_null());
  EXPECT_EQ(s.answer(4)["error"]["code"], rpc_error::kInvalidRequest);
  EXPECT_TRUE(s.answer(5).is_null()) << "nothing is read after exit";
  EXPECT_EQ(s.end, LspEnd::kShutDownFirst);
  // Exit without shutdown, or input that ends without either.
  EXPECT_EQ(serve(initialize() + notify("exit")).end, LspEnd::kNotShutDown);
  EXPECT_EQ(serve(initialize()).end, LspEnd::kNotShutDown);
  // A body cut short by the end of the input, and a length beyond what is read.
  EXPECT_EQ(serve(initialize() + request(3, "shutdown") + "Content-Length: 50\r\n\r\n{\"a\"").end,
            LspEnd::kShutDownFirst);
  s = serve(initialize() + "Content-Length: 70000000\r\n\r\n" + std::string(100, ' '));
  EXPECT_EQ(s.end, LspEnd::kNotShutDown);
}

TEST(LspServer, ATrainSourcePairsWithItsLineOnDiskAndBack) {
  // The line on disk holds a sign board at 1700 m (cell 35); the open
  // train puts a signal there.
  MemoryFiles disk;
  disk.files["/scenari/Corvale_Mirbosco_linea.txt"] = encode_lines(builtin_line_text());
  std::string train = builtin_train_utf8();
  train.replace(train.find("segnale,    2800,"), 17, "segnale,    1700,");
  const Served s = serve(initialize() + open_doc(kTrainUri, "scenario-train", train), disk);
  const json d = scenario::testing::without_timetable_warnings(s.diagnostics(kTrainUri));
  ASSERT_EQ(d.size(), 1u) << d.dump(1);
  EXPECT_EQ(d[0]["code"], 16);
  EXPECT_EQ(d[0]["severity"], 1);
  const int line = line_starting(train, "segnale,    1700,");
  EXPECT_EQ(d[0]["range"], json::parse(R"({"start":{"line":)" + std::to_string(line) +
                                       R"(,"character":12},"end":{"line":)" + std::to_string(line) +
                                       R"(,"character":16}})"));
  const json& occupant = d[0]["relatedInformation"][0];
  EXPECT_EQ(occupant["location"]["uri"], kLineUri);
  EXPECT_EQ(occupant["location"]["range"]["start"]["line"],
            line_starting(builtin_line_utf8(), "cartello_indicatore,  1700,"));
  EXPECT_NE(occupant["message"].get<std::string>().find("cell 35"), std::string::npos);

  // The line opened alone finds that train among the files of its folder,
  // and the error stays with the train.
  MemoryFiles with_train;
  with_train.files["/scenari/Corvale_Mirbosco_731-.txt"] = *utf8_to_cp1252(train);
  with_train.files["/scenari/Altra_1-.txt"] = "[generale]\r\n";
  const Served l = serve(initialize() + open_doc(kLineUri, "scenario-line", builtin_line_utf8()), with_train);
  EXPECT_EQ(l.diagnostics(kLineUri), json::array());

  // Both open: a change of the line is heard by the train, and closing the
  // line leaves the train paired with the file on disk.
  std::string moved_board = builtin_line_utf8();
  moved_board.replace(moved_board.find("cartello_indicatore,  1700,"), 27, "cartello_indicatore,  1600,");
  const Served both = serve(initialize() + open_doc(kTrainUri, "scenario-train", train) +
                                open_doc(kLineUri, "scenario-line", builtin_line_utf8()) +
                                change_doc(kLineUri, 2, moved_board),
                            NoFiles());
  EXPECT_EQ(scenario::testing::without_timetable_warnings(both.diagnostics(kTrainUri)), json::array());
  const Served closed = serve(initialize() + open_doc(kLineUri, "scenario-line", moved_board) +
                                  open_doc(kTrainUri, "scenario-train", train) +
                                  notify("textDocument/didClose", {{"textDocument", {{"uri", kLineUri}}}}),
                              disk);
  EXPECT_EQ(closed.diagnostics(kLineUri), json::array());
  EXPECT_EQ(scenario::testing::without_timetable_warnings(closed.diagnostics(kTrainUri)).size(), 1u);
}

// A document with more problems than an editor can show gets the first
// ones, each at its place, and one more at the start of the text standing
// for the rest (here the error after them all among them).
TEST(LspServer, ADocumentOfMoreProblemsThanTheBoundGetsTheFirstAndOneForTheRest) {
  std::string line = "[generale]\r\nlunghezza percorso, 30000\r\n[pendenze]\r\n";
  for (int i = 0; i < 1500; ++i) line += "pendenz\r\n";
  line += "pendenza, x, 5\r\n[fine]\r\n";
  const Served s = serve(initialize() + open_doc(kLineUri, "scenario-line", line) +
                         change_doc(kLineUri, 2, line + "pendenz\r\n") + request(99, "shutdown") + notify("exit"));
  int published = 0;
  for (const json& m : s.messages) {
    if (m.value("method", "") != "textDocument/publishDiagnostics") continue;
    ++published;
    const json& d = m["params"]["diagnostics"];
    ASSERT_EQ(d.size(), kListedPerDocument + 1);
    for (size_t i = 0; i < kListedPerDocument; ++i) {
      EXPECT_EQ(d[i]["range"]["start"]["line"], 3 + i);
      EXPECT_EQ(d[i]["severity"], 1);  // a near miss loses its record: an error unless allowed
      EXPECT_EQ(d[i]["code"], 307);
    }
    const json& more = d.back();
    EXPECT_EQ(more["severity"], 1);
    EXPECT_EQ(more["range"], to_json(Range{}));
    const std::string message = more["message"].get<std::string>();
    EXPECT_EQ(message.rfind("\xE2\x80\xA6 and 5", 0), 0u) << message;
    EXPECT_NE(message.find(" more problems ("), std::string::npos) << message;
  }
  EXPECT_EQ(published, 2);
  EXPECT_EQ(s.end, LspEnd::kShutDownFirst);
}

// The editor's settings choose the warning codes as --allow and --deny do:
// from the initialization options, then from a change of configuration,
// which publishes the open documents again. A code that cannot be allowed
// is named in the log and left out.
TEST(LspServer, TheSettingsAllowAndDenyWarningCodes) {
  // A space before a comma (301) and a gradient between cells (311).
  const std::string line =
      "[generale]\r\nlunghezza percorso, 10000\r\n[pendenze]\r\npendenza, 100 , 3\r\npendenza, 1220, 5\r\n[fine]\r\n";
  const std::string train = "[generale]\r\nvelocita, 0, 100\r\n[fine]\r\n";
  const json options = {{"allow", {301, "16"}}, {"deny", {"311"}}};
  const Served s = serve(request(1, "initialize", {{"initializationOptions", options}}) + notify("initialized") +
                         open_doc(kTrainUri, "scenario-train", train) + open_doc(kLineUri, "scenario-line", line) +
                         notify("workspace/didChangeConfiguration",
                                {{"settings", {{"scenario", {{"allow", json::array()}, {"deny", {301}}}}}}}) +
                         request(99, "shutdown") + notify("exit"));
  // The severity of each code published for the line source, in order.
  std::vector<std::map<int, int>> published;
  bool logged = false;
  for (const json& m : s.messages) {
    if (m.value("method", "") == "window/logMessage")
      logged = logged || m["params"]["message"].get<std::string>().find("error 16") != std::string::npos;
    if (m.value("method", "") != "textDocument/publishDiagnostics" || m["params"]["uri"] != kLineUri) continue;
    std::map<int, int> severities;
    for (const json& d : m["params"]["diagnostics"]) severities[d["code"].get<int>()] = d["severity"].get<int>();
    published.push_back(severities);
  }
  ASSERT_EQ(published.size(), 2u);
  EXPECT_EQ(published[0], (std::map<int, int>{{311, 1}}));
  EXPECT_EQ(published[1], (std::map<int, int>{{301, 1}, {311, 2}}));
  EXPECT_TRUE(logged);
  EXPECT_EQ(s.end, LspEnd::kShutDownFirst);
}

// The number of UTF-16 code units of a UTF-8 text.
int utf16_units(std::string_view utf8) {
  int n = 0;
  for (size_t i = 0; i < utf8.size(); i += utf8_sequence_length(static_cast<unsigned char>(utf8[i])))
    n += utf8_sequence_length(static_cast<unsigned char>(utf8[i])) == 4 ? 2 : 1;
  return n;
}

// The driver documents' settings beside the sources on disk count in the
// editor as they do for check: the train's speed category is the top speed
// its running times are worked out with (the timetable warnings say it).
TEST(LspServer, TheDocumentSettingsBesideTheSourcesCountAsForCheck) {
  struct Case {
    const char* settings;  // none: no file
    const char* top_speed;
  };
  const Case cases[] = {{nullptr, "(200 km/h at most"}, {"categoria, V100 C\r\n", "(100 km/h at most"}};
  for (const Case& c : cases) {
    MemoryFiles disk;
    disk.files["/scenari/Corvale_Mirbosco_linea.txt"] = encode_lines(builtin_line_text());
    if (c.settings) disk.files["/scenari/Corvale_Mirbosco_731_documenti.txt"] = c.settings;
    const Served s = serve(initialize() + open_doc(kTrainUri, "scenario-train", builtin_train_utf8()), disk);
    const json diagnostics = s.diagnostics(kTrainUri);
    ASSERT_FALSE(diagnostics.empty()) << c.top_speed;
    for (const json& d : diagnostics) {
      EXPECT_EQ(d["code"], scenario::testing::kTimetableTooFastCode) << d.dump();
      EXPECT_NE(d["message"].get<std::string>().find(c.top_speed), std::string::npos) << d.dump();
    }
  }
}

TEST(LspServer, PlacesAroundANonAsciiStationNameCountUtf16Units) {
  // A name with a letter of the code page and a character it lacks; the
  // name ends at a comma and a signal with a value that does not read
  // follows on the same line.
  const std::string name = "Citt\xC3\xA0 \xF0\x9F\x9A\x86";
  const std::string before = "stazione, 4200, 2, 200, 1, 0, 0, 1,1,0, 2,1,1, 1, 12,13, 0, " + name + ", segnale, ";
  const std::string train = "[generale]\r\n" + before + "28x0, 2, 4, 1, 1, 0, 2, 2,1,1, 0\r\n[fine]\r\n";
  const std::string uri = "file:///s/P_1-.txt";
  const std::string line = "[generale]\r\nlunghezza percorso, 20000\r\n[fine]\r\n";
  const Served s = serve(initialize() + open_doc("file:///s/P_linea.txt", "scenario-line", line) +
                         open_doc(uri, "scenario-train", train) +
                         request(2, "textDocument/documentSymbol", {{"textDocument", {{"uri", uri}}}}));
  const json d = s.diagnostics(uri);
  bool found = false;
  for (const json& e : d)
    if (e.value("code", 0) == 25) {
      found = true;
      EXPECT_EQ(e["range"]["start"], (json{{"line", 1}, {"character", utf16_units(before)}})) << e.dump();
      EXPECT_EQ(e["range"]["end"], (json{{"line", 1}, {"character", utf16_units(before) + 4}})) << e.dump();
    }
  EXPECT_TRUE(found) << d.dump(1);
  const json station = s.answer(2)["result"][0]["children"][0];
  EXPECT_EQ(station["name"], "Citt\xC3\xA0 ?");
  const int name_at = utf16_units(before.substr(0, before.find(name)));
  EXPECT_EQ(station["selectionRange"]["start"]["character"], name_at);
  EXPECT_EQ(station["selectionRange"]["end"]["character"], name_at + 8);
}

TEST(LspServer, SignatureHelpFollowsTheCursorThroughTheFields) {
  const std::string train = "[generale]\r\nsegnale, 2800, 2,  4";
  const std::string uri = "file:///s/P_1-.txt";
  struct Case {
    int character;
    std::optional<int> active;  // empty: on the keyword
  };
  const Case cases[] = {{3, std::nullopt}, {7, std::nullopt}, {8, 0}, {11, 0}, {13, 0}, {15, 1}, {16, 1},
                        {17, 2}, {19, 2}, {20, 3}};
  std::string input = initialize() + open_doc(uri, "scenario-train", train);
  for (size_t i = 0; i < std::size(cases); ++i)
    input += request(10 + static_cast<int>(i), "textDocument/signatureHelp", at(uri, 1, cases[i].character));
  input += request(9, "textDocument/signatureHelp", at(uri, 0, 3));
  const Served s = serve(input);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const json help = s.answer(10 + static_cast<int>(i))["result"];
    ASSERT_TRUE(help.is_object()) << cases[i].character;
    EXPECT_EQ(help["signatures"][0]["label"], "segnale, posizione, sx, s1, s2, s3, rapp, dx, d1, d2, d3, tempo");
    if (cases[i].active)
      EXPECT_EQ(help.value("activeParameter", -1), *cases[i].active) << cases[i].character;
    else
      EXPECT_FALSE(help.contains("activeParameter")) << cases[i].character;
  }
  EXPECT_TRUE(s.answer(9)["result"].is_null()) << "the header is no record";
}

TEST(LspServer, CompletionOffersTheKeywordsOfThePartAtTheCursor) {
  const std::string line = "prose\r\n[generale]\r\nlunghezza percorso, 10000\r\n\r\n[pendenze]\r\n\r\n";
  const std::string uri = "file:///s/P_linea.txt";
  const Served s = serve(initialize() + open_doc(uri, "scenario-line", line) +
                         request(2, "textDocument/completion", at(uri, 0, 0)) +
                         request(3, "textDocument/completion", at(uri, 3, 0)) +
                         request(4, "textDocument/completion", at(uri, 5, 0)) +
                         request(5, "textDocument/completion", at(kTrainUri, 0, 0)));
  auto labels = [&](int id) {
    std::vector<std::string> out;
    const json answer = s.answer(id);
    for (const json& item : answer["result"]) out.push_back(item["label"]);
    return out;
  };
  auto written = [](std::span<const formats::RecordFormat> records) {
    std::vector<std::string> out;
    for (const auto& r : records) out.emplace_back(r.keyword.written);
    return out;
  };
  EXPECT_EQ(labels(2), std::vector<std::string>{"[generale]"});
  EXPECT_EQ(labels(3), written(formats::general_records()));
  EXPECT_EQ(labels(4), written(formats::line_records()));
  EXPECT_EQ(s.answer(3)["result"][0]["insertText"], "lunghezza percorso, ${1:lunghezza}");
  EXPECT_EQ(s.answer(5)["error"]["code"], rpc_error::kInvalidParams);
}

TEST(LspServer, HoverTellsHowAValueIsReadAndStoredAndWhereItLands) {
  const std::string line = "[generale]\r\nlunghezza percorso, 10000\r\n[pendenze]\r\npendenza, 100, 2\r\n[fine]\r\n";
  const std::string train = "[generale]\r\nnumero vetture, 8\r\naderenza, 2000, 300\r\n[fine]\r\n";
  const std::string refused = "[generale]\r\nvelocita, 1x0, 80\r\n[fine]\r\n";
  const std::string line_uri = "file:///s/H_linea.txt", train_uri = "file:///s/H_1-.txt", refused_uri = "file:///s/H_2-.txt";
  const Served s = serve(initialize() + open_doc(line_uri, "scenario-line", line) +
                         open_doc(train_uri, "scenario-train", train) + open_doc(refused_uri, "scenario-train", refused) +
                         request(2, "textDocument/hover", at(train_uri, 2, 17)) +
                         request(3, "textDocument/hover", at(refused_uri, 1, 11)) +
                         request(4, "textDocument/hover", at(line_uri, 1, 3)) +
                         request(5, "textDocument/hover", at(train_uri, 1, 2)) +
                         request(6, "textDocument/hover", at(train_uri, 4, 0)));
  const std::string adhesion = s.answer(2)["result"]["contents"]["value"];
  EXPECT_NE(adhesion.find("| ▶ | aderenza | 300 | 300 |"), std::string::npos) << adhesion;
  EXPECT_NE(adhesion.find("aderenza: warning:"), std::string::npos) << adhesion;
  EXPECT_NE(adhesion.find("stored as 44"), std::string::npos) << "the low 8 bits of 300\n" << adhesion;
  EXPECT_NE(adhesion.find("cells 40–337, from 2000 m: adhesion 44"), std::string::npos) << adhesion;
  const std::string speed = s.answer(3)["result"]["contents"]["value"];
  EXPECT_NE(speed.find("| ▶ | posizione | 1x0 | no number: does not read |"), std::string::npos) << speed;
  EXPECT_NE(speed.find("posizione: error:"), std::string::npos) << speed;
  const std::string length = s.answer(4)["result"]["contents"]["value"];
  EXPECT_NE(length.find("without this record there is no track grid; with it, cells 0 to 340"), std::string::npos)
      << length;
  const std::string coaches = s.answer(5)["result"]["contents"]["value"];
  EXPECT_NE(coaches.find("record 84 (train): long3 8"), std::string::npos) << coaches;
  EXPECT_TRUE(s.answer(6)["result"].is_null()) << "no record on the header";
}

// The scenario records ("- record 4 (station): ...") a hover lists.
std::vector<int> listed_records(const std::string& help) {
  std::vector<int> out;
  for (size_t at = help.find("\n- record "); at != std::string::npos; at = help.find("\n- record ", at + 1))
    out.push_back(std::stoi(help.substr(at + 10)));
  return out;
}

TEST(LspServer, HoverOnAStationNamesItsOwnStopCellAndZoneAndNoOtherStations) {
  // Fontebella, the fourth station: leaving it out renumbers every later
  // station, whose stop cells and records are theirs, not its own.
  const std::string train = builtin_train_utf8();
  const int fontebella = line_starting(train, "stazione,   17800");
  ASSERT_GE(fontebella, 0);
  const Served s = serve(initialize() + open_doc(kLineUri, "scenario-line", builtin_line_utf8()) +
                         open_doc(kTrainUri, "scenario-train", train) +
                         request(2, "textDocument/hover", at(kTrainUri, fontebella, 2)));
  const std::string help = s.answer(2)["result"]["contents"]["value"];
  // A centred zone of 500 m, 50 m longer for its flag3: 17550 to 18100 m.
  const std::string stop_cell = "cell " + std::to_string(scenario::stop_cell(18100)) + ", ";
  EXPECT_NE(help.find(stop_cell), std::string::npos) << help;
  EXPECT_NE(help.find("station stop point, value1 4 (station record)"), std::string::npos) << help;
  size_t stop_cells = 0;
  for (size_t at = help.find("(station record)"); at != std::string::npos; at = help.find("(station record)", at + 1))
    ++stop_cells;
  EXPECT_EQ(stop_cells, 1u) << "only its own stop cell\n" << help;
  EXPECT_EQ(listed_records(help), std::vector<int>{4}) << help;
  EXPECT_NE(help.find("long1 17550"), std::string::npos) << help;
  EXPECT_NE(help.find("long2 18100"), std::string::npos) << help;
}

TEST(LspServer, TheOutlineHoldsEveryRecordKindOfTheBuiltInSources) {
  const Served s = serve(initialize() + open_doc(kLineUri, "scenario-line", builtin_line_utf8()) +
                         open_doc(kTrainUri, "scenario-train", builtin_train_utf8()) +
                         request(2, "textDocument/documentSymbol", {{"textDocument", {{"uri", kLineUri}}}}) +
                         request(3, "textDocument/documentSymbol", {{"textDocument", {{"uri", kTrainUri}}}}));
  auto names = [&](int id) {
    std::vector<std::string> out;
    const json answer = s.answer(id);
    for (const json& section : answer["result"])
      for (const json& symbol : section.value("children", json::array())) out.push_back(symbol["name"]);
    return out;
  };
  auto named = [](const std::vector<std::string>& all, const std::string& prefix) {
    return std::any_of(all.begin(), all.end(), [&](const std::string& n) { return n.rfind(prefix, 0) == 0; });
  };
  const std::vector<std::string> line = names(2), train = names(3);
  for (const auto& list : {formats::general_records(), formats::line_records()})
    for (const formats::RecordFormat& f : list) {
      // The curves and the repetition are named by the keyword as written.
      if (&f == &formats::line_record(keywords::kCurve) || &f == &formats::general_record(keywords::kRepetition))
        continue;
      EXPECT_TRUE(named(line, std::string(f.keyword.written) + " ")) << f.keyword.written;
    }
  EXPECT_TRUE(named(line, "curvas3 ")) << "a curve to the left";
  EXPECT_TRUE(named(line, "ripetizione segnali 9 codici ")) << "the repetition";
  for (const formats::RecordFormat& f : formats::train_records()) {
    if (&f == &formats::train_record(keywords::kStation)) continue;  // named by the station's name
    EXPECT_TRUE(named(train, std::string(f.keyword.written) + " ")) << f.keyword.written;
  }
  EXPECT_TRUE(named(train, "Corvale Borgo")) << "stations by name";
  EXPECT_TRUE(named(train, "numero vetture 16")) << "a setting by its value";
}

TEST(LspServer, HoverSaysWhatAStationStoresWhereTheReaderClearsAnAttribute) {
  // The first station writes flag4 1 and keeps 0; Valdimora, a zone of
  // 600 m, keeps its flag4 1 and its flag3 1.
  const std::string train = builtin_train_utf8();
  struct Case {
    std::string station;
    std::string row;
  };
  const Case cases[] = {
      {"stazione,       0", "| flag4 | 1 | 1, stored as 0 (cleared for the first station) |"},
      {"stazione,       0", "| flag3 | 0 | 0 |"},
      {"stazione,   35600", "| flag4 | 1 | 1 |"},
      {"stazione,   35600", "| flag3 | 1 | 1 |"},
  };
  std::string input = initialize() + open_doc(kLineUri, "scenario-line", builtin_line_utf8()) +
                      open_doc(kTrainUri, "scenario-train", train);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const int line = line_starting(train, cases[i].station);
    ASSERT_GE(line, 0) << cases[i].station;
    input += request(10 + static_cast<int>(i), "textDocument/hover", at(kTrainUri, line, 2));
  }
  const Served s = serve(input);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string help = s.answer(10 + static_cast<int>(i))["result"]["contents"]["value"];
    EXPECT_NE(help.find(cases[i].row), std::string::npos) << cases[i].station << "\n" << help;
  }
}

}  // namespace
}  // namespace scenario::tool::lsp
