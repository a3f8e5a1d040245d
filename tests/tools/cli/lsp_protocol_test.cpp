// The language server as an editor starts it: `scenario lsp` as a child
// process, spoken to through its standard input and output. Every read
// waits at most until one deadline for the whole session, after which the
// child is killed and the test fails: the suite always ends on its own.
// (POSIX only: pipes, poll and fork.)
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/builtin_timetable.h"
#include "tests/support/sanitizers.h"
#include "tests/tools/lsp/lsp_session.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tool_run.h"
#include "tools/session/compiled_sources.h"
#include "tools/lsp/lsp_diagnostics.h"
#include "tools/lsp/lsp_server.h"
#include "tests/support/file_bytes.h"

namespace scenario::tool::lsp {
namespace {

using namespace scenario::tool::lsp::testing;
using Clock = std::chrono::steady_clock;

// The whole session must end within this.
constexpr auto kSessionLimit = std::chrono::seconds(60);

class ServerProcess {
 public:
  // address_space limits the child's (RLIMIT_AS).
  explicit ServerProcess(rlim_t address_space = RLIM_INFINITY) : deadline_(Clock::now() + kSessionLimit) {
    int to_child[2], from_child[2];
    if (pipe(to_child) != 0 || pipe(from_child) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(to_child[0], 0);
      dup2(from_child[1], 1);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 2);
      for (int fd : {to_child[0], to_child[1], from_child[0], from_child[1], null}) close(fd);
      if (address_space != RLIM_INFINITY) {
        const rlimit limit{address_space, address_space};
        setrlimit(RLIMIT_AS, &limit);
      }
      execl(SCENARIO_EXE, SCENARIO_EXE, "lsp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(to_child[0]);
    close(from_child[1]);
    in_ = to_child[1];
    out_ = from_child[0];
    signal(SIGPIPE, SIG_IGN);
  }
  ~ServerProcess() {
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  [[nodiscard]] bool started() const { return pid_ > 0 && in_ >= 0; }

  void send(const std::string& framed_message) {
    size_t done = 0;
    while (done < framed_message.size()) {
      const ssize_t n = write(in_, framed_message.data() + done, framed_message.size() - done);
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
  }

  // The next message for which keep holds; every other message read on the
  // way is dropped. Null when the deadline passes or the output ends.
  template <class Keep>
  json next(Keep&& keep) {
    while (true) {
      while (auto m = take_message())
        if (keep(*m)) return *m;
      if (!fill()) return nullptr;
    }
  }
  json answer(int id) {
    return next([id](const json& m) { return m.contains("id") && m["id"] == id && !m.contains("method"); });
  }
  json diagnostics(const std::string& uri, int version) {
    return next([&](const json& m) {
      return m.value("method", "") == "textDocument/publishDiagnostics" && m["params"]["uri"] == uri &&
             m["params"].value("version", -1) == version;
    });
  }

  // The exit status, or -1 when the child does not end by the deadline.
  int wait_exit() {
    close(in_);
    in_ = -1;
    while (Clock::now() < deadline_) {
      int raw = 0;
      const pid_t r = waitpid(pid_, &raw, WNOHANG);
      if (r == pid_) {
        reaped_ = true;
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
      }
      usleep(10000);
    }
    return -1;
  }

 private:
  std::optional<json> take_message() {
    const size_t header_end = buffer_.find("\r\n\r\n");
    if (header_end == std::string::npos) return std::nullopt;
    const size_t at = buffer_.find("Content-Length: ");
    if (at == std::string::npos || at > header_end) return std::nullopt;
    const size_t length = std::stoul(buffer_.substr(at + 16, header_end - at - 16));
    if (buffer_.size() < header_end + 4 + length) return std::nullopt;
    json m = json::parse(buffer_.substr(header_end + 4, length));
    buffer_.erase(0, header_end + 4 + length);
    return m;
  }
  bool fill() {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) return false;
    char chunk[65536];
    const ssize_t n = read(out_, chunk, sizeof chunk);
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<size_t>(n));
    return true;
  }

  Clock::time_point deadline_;
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  bool reaped_ = false;
  std::string buffer_;
};

using scenario::testing::write_bytes;

// Applies text edits to a text whose characters are all one byte in the
// code page and one UTF-16 unit, as those of the built-in sources.
std::string apply_edits(const std::string& text, const json& edits) {
  std::vector<size_t> line_starts{0};
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') line_starts.push_back(i + 1);
  auto offset = [&](const json& p) {
    return line_starts[p["line"].get<size_t>()] + p["character"].get<size_t>();
  };
  std::vector<std::pair<size_t, size_t>> ranges;
  std::string out;
  size_t at = 0;
  for (const json& e : edits) {
    const size_t begin = offset(e["range"]["start"]), end = offset(e["range"]["end"]);
    EXPECT_GE(begin, at) << "edits in order and apart";
    out += text.substr(at, begin - at) + e["newText"].get<std::string>();
    at = end;
  }
  return out + text.substr(at);
}

TEST(LspProtocol, AnEditorsSessionFromInitializeToExit) {
  const auto dir = scenario::testing::fresh_scratch_dir("lsp-protocol");
  const std::string line_path = (dir / "Corvale_Mirbosco_linea.txt").string();
  const std::string train_path = (dir / "Corvale_Mirbosco_731-.txt").string();
  const std::string line_uri = uri_of_path(line_path), train_uri = uri_of_path(train_path);
  const std::string line = builtin_line_utf8();
  const std::string train = builtin_train_utf8();

  ServerProcess server;
  ASSERT_TRUE(server.started());
  server.send(request(1, "initialize", {{"processId", nullptr}, {"rootUri", nullptr}, {"capabilities", json::object()}}));
  const json init = server.answer(1);
  ASSERT_TRUE(init.contains("result")) << init.dump();
  EXPECT_TRUE(init["result"]["capabilities"]["hoverProvider"].get<bool>());
  server.send(notify("initialized"));

  // The built-in pair: nothing on the line; on the train, a warning on the
  // hours of each station its timetable leaves too little time to reach.
  server.send(open_doc(line_uri, "scenario-line", line));
  server.send(open_doc(train_uri, "scenario-train", train));
  EXPECT_EQ(server.diagnostics(line_uri, 1)["params"]["diagnostics"], json::array());
  const json timetable = server.diagnostics(train_uri, 1)["params"]["diagnostics"];
  std::vector<std::string> too_fast;
  for (const json& d : timetable) {
    EXPECT_EQ(d["code"], scenario::testing::kTimetableTooFastCode) << d.dump();
    EXPECT_EQ(d["severity"], 2);
    std::string name = d["message"].get<std::string>().substr(1);
    name = name.substr(0, name.find('"'));
    too_fast.push_back(name);
    const auto record = train.find(", " + name + "\r\n");
    ASSERT_NE(record, std::string::npos) << name;
    const auto record_line = std::count(train.begin(), train.begin() + static_cast<std::ptrdiff_t>(record), '\n');
    EXPECT_EQ(d["range"]["start"], (json{{"line", record_line}, {"character", 62}})) << name;
  }
  EXPECT_EQ(too_fast, scenario::testing::builtin_sections_too_fast());

  // A signal moved onto the cell of a sign board: one error on its
  // position, with the board as a related location.
  std::string moved = train;
  moved.replace(moved.find("segnale,    2800,"), 17, "segnale,    1700,");
  const int moved_line = line_starting(moved, "segnale,    1700,");
  server.send(change_doc(train_uri, 2, moved));
  const json published =
      scenario::testing::without_timetable_warnings(server.diagnostics(train_uri, 2)["params"]["diagnostics"]);
  ASSERT_EQ(published.size(), 1u) << published.dump(1);
  const json& error = published[0];
  EXPECT_EQ(error["severity"], 1);
  EXPECT_EQ(error["code"], 16);
  EXPECT_EQ(error["range"], (json{{"start", {{"line", moved_line}, {"character", 12}}},
                                  {"end", {{"line", moved_line}, {"character", 16}}}}));
  const json& occupant = error["relatedInformation"][0]["location"];
  EXPECT_EQ(occupant["uri"], line_uri);
  EXPECT_EQ(occupant["range"]["start"], (json{{"line", line_starting(line, "cartello_indicatore,  1700,")},
                                              {"character", 0}}));

  // Exactly what `scenario check` says of the same files.
  write_bytes(line_path, *utf8_to_cp1252(line));
  write_bytes(train_path, *utf8_to_cp1252(moved));
  const auto check = scenario::testing::run_tool(
      {"check", "--json", "Corvale_Mirbosco_linea.txt", "Corvale_Mirbosco_731-.txt"}, dir);
  const json checked = scenario::testing::without_timetable_warnings(json::parse(check.out)["diagnostics"]);
  ASSERT_EQ(checked.size(), published.size()) << check.out;
  EXPECT_EQ(checked[0]["message"], error["message"]);
  EXPECT_EQ(checked[0]["code"], error["code"]);
  EXPECT_EQ(checked[0]["line"].get<int>() - 1, error["range"]["start"]["line"].get<int>());
  EXPECT_EQ(checked[0]["column"].get<int>() - 1, error["range"]["start"]["character"].get<int>());
  EXPECT_EQ(checked[0]["remedy"], error["relatedInformation"][1]["message"]);

  // A signal the compile reaches: its cell and its approach cells.
  server.send(request(3, "textDocument/hover", at(train_uri, line_starting(moved, "segnale,    1800,"), 13)));
  const std::string hover = server.answer(3)["result"]["contents"]["value"];
  EXPECT_NE(hover.find("cell 37, 1800 m: signal"), std::string::npos) << hover;
  EXPECT_NE(hover.find("approach marker"), std::string::npos) << hover;

  // Completion inside the train records.
  server.send(request(4, "textDocument/completion", at(train_uri, moved_line, 0)));
  bool offered = false;
  const json completion = server.answer(4);
  for (const json& item : completion["result"])
    if (item["label"] == "segnale") {
      offered = true;
      EXPECT_EQ(item["insertTextFormat"], 2);
      EXPECT_EQ(item["insertText"],
                "segnale, ${1:posizione}, ${2:sx}, ${3:s1}, ${4:s2}, ${5:s3}, ${6:rapp}, ${7:dx}, ${8:d1}, ${9:d2}, "
                "${10:d3}, ${11:tempo}");
    }
  EXPECT_TRUE(offered);

  // The outline: 34 stations by name.
  server.send(request(5, "textDocument/documentSymbol", {{"textDocument", {{"uri", train_uri}}}}));
  std::vector<std::string> stations;
  const json symbols = server.answer(5);
  for (const json& section : symbols["result"])
    for (const json& s : section["children"])
      if (s["kind"] == 8) stations.push_back(s["name"]);
  EXPECT_EQ(stations.size(), 34u);
  EXPECT_NE(std::find(stations.begin(), stations.end(), "Corvale Borgo"), stations.end());

  // Formatting: the compile of the formatted text is the same, byte for byte.
  server.send(request(6, "textDocument/formatting",
                      {{"textDocument", {{"uri", train_uri}}}, {"options", {{"tabSize", 4}, {"insertSpaces", true}}}}));
  const json edits = server.answer(6)["result"];
  ASSERT_TRUE(edits.is_array());
  EXPECT_FALSE(edits.empty());
  const std::string train_bytes = *utf8_to_cp1252(moved);
  const std::string formatted = apply_edits(train_bytes, edits);
  const std::string line_bytes = *utf8_to_cp1252(line);
  EXPECT_EQ(compiled_bytes(compile_pair({line_bytes, formatted, kBuiltinRouteName, kBuiltinTrainNumber, {}})),
            compiled_bytes(compile_pair({line_bytes, train_bytes, kBuiltinRouteName, kBuiltinTrainNumber, {}})));

  // Input that is no message is answered, and the session goes on.
  server.send("Content-Length: many\r\n\r\n");
  EXPECT_EQ(server.next([](const json& m) { return m.contains("error"); })["error"]["code"], rpc_error::kParseError);

  server.send(request(7, "shutdown"));
  EXPECT_TRUE(server.answer(7).contains("result"));
  server.send(notify("exit"));
  EXPECT_EQ(server.wait_exit(), 0);
}

// The exit status is the command's to give: 0 when the editor asked for
// "shutdown" before it sent "exit" or closed the input, 1 when it did not.
TEST(LspProtocol, TheExitStatusSaysWhetherTheEditorShutTheServerDown) {
  struct Case {
    const char* what;
    std::string input;
    int status;
  };
  const Case cases[] = {
      {"shutdown, then exit", request(1, "initialize") + request(2, "shutdown") + notify("exit"), 0},
      {"shutdown, then the input closed", request(1, "initialize") + request(2, "shutdown"), 0},
      {"exit without shutdown", request(1, "initialize") + notify("exit"), 1},
      {"the input closed without shutdown", request(1, "initialize"), 1},
  };
  for (const Case& c : cases) {
    ServerProcess server;
    ASSERT_TRUE(server.started());
    server.send(c.input);
    EXPECT_EQ(server.wait_exit(), c.status) << c.what;
  }
}

// A document of 4 MB with a problem in every record, opened and changed:
// the server answers each in 128 MiB of address space, with the first
// problems and one diagnostic for the rest, and goes on.
TEST(LspProtocol, ADocumentFullOfProblemsIsServedInAFewTimesItsSize) {
  if (scenario::testing::kUnderAddressSanitizer) GTEST_SKIP() << "an address-space limit cannot hold the address sanitizer's shadow memory";
  const std::string uri = "file:///nowhere/R_linea.txt";
  std::string line = "[generale]\r\nlunghezza percorso, 10000\r\n[pendenze]\r\n";
  while (line.size() < (4u << 20)) line += "pendenza, 100 , 5\r\n";

  ServerProcess server(128u << 20);
  ASSERT_TRUE(server.started());
  server.send(request(1, "initialize"));
  ASSERT_TRUE(server.answer(1).contains("result"));
  server.send(open_doc(uri, "scenario-line", line));
  const json opened = server.diagnostics(uri, 1);
  ASSERT_TRUE(opened.is_object()) << "no diagnostics for the opened document";
  EXPECT_EQ(opened["params"]["diagnostics"].size(), kListedPerDocument + 1);
  server.send(change_doc(uri, 2, line + "pendenza, 200 , 5\r\n"));
  const json changed = server.diagnostics(uri, 2);
  ASSERT_TRUE(changed.is_object()) << "no diagnostics for the changed document";
  EXPECT_EQ(changed["params"]["diagnostics"].size(), kListedPerDocument + 1);
  server.send(request(2, "shutdown"));
  EXPECT_TRUE(server.answer(2).contains("result"));
  server.send(notify("exit"));
  EXPECT_EQ(server.wait_exit(), 0);
}

}  // namespace
}  // namespace scenario::tool::lsp
