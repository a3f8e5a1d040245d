// A scripted session with the language server in this process: messages
// framed as an editor frames them, served in one go by serve_lsp, and the
// server's messages read back. Sources "on disk" are held in memory.
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scenario/builtin_texts.h"
#include "scenario/cp1252.h"
#include "scenario/text_file.h"
#include "tools/lsp/lsp_command.h"
#include "tools/lsp/lsp_framing.h"
#include "tools/lsp/lsp_uri.h"
#include "tools/lsp/lsp_workspace.h"

namespace scenario::tool::lsp::testing {

using json = nlohmann::json;

class MemoryFiles : public FileAccess {
 public:
  std::map<std::string, std::string> files;  // path -> Windows-1252 bytes
  std::optional<std::string> read(const std::string& path) const override {
    const auto it = files.find(path);
    return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  std::vector<std::string> list(const std::string& directory) const override {
    std::vector<std::string> names;
    for (const auto& [path, bytes] : files)
      if (directory_of(path) == directory) names.push_back(file_name_of(path));
    return names;
  }
};

inline std::string request(int id, const std::string& method, json params = json::object()) {
  return framed(json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}}.dump());
}
inline std::string notify(const std::string& method, json params = json::object()) {
  return framed(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}}.dump());
}
inline std::string initialize() { return request(1, "initialize") + notify("initialized"); }
inline std::string open_doc(const std::string& uri, const std::string& language, const std::string& utf8) {
  return notify("textDocument/didOpen",
                {{"textDocument", {{"uri", uri}, {"languageId", language}, {"version", 1}, {"text", utf8}}}});
}
inline std::string change_doc(const std::string& uri, int version, const std::string& utf8) {
  return notify("textDocument/didChange",
                {{"textDocument", {{"uri", uri}, {"version", version}}}, {"contentChanges", {{{"text", utf8}}}}});
}
inline json at(const std::string& uri, int line, int character) {
  return {{"textDocument", {{"uri", uri}}}, {"position", {{"line", line}, {"character", character}}}};
}

struct Served {
  std::vector<json> messages;
  LspEnd end = LspEnd::kNotShutDown;

  // The answer to the request with this id; null when there is none.
  [[nodiscard]] json answer(int id) const {
    for (const json& m : messages)
      if (m.contains("id") && m["id"] == id && !m.contains("method")) return m;
    return nullptr;
  }
  // The last diagnostics published for the address.
  [[nodiscard]] json diagnostics(const std::string& uri) const {
    json last;
    for (const json& m : messages)
      if (m.value("method", "") == "textDocument/publishDiagnostics" && m["params"]["uri"] == uri)
        last = m["params"]["diagnostics"];
    return last;
  }
};

// Reads the framed messages the server wrote.
inline std::vector<json> messages_in(const std::string& bytes) {
  std::istringstream in(bytes);
  MessageReader reader(in);
  std::vector<json> out;
  for (Frame f = reader.next(); f.kind != Frame::Kind::kEnd; f = reader.next())
    out.push_back(f.kind == Frame::Kind::kMessage ? json::parse(f.body) : json("bad framing: " + f.problem));
  return out;
}

inline Served serve(const std::string& input, const FileAccess& files = NoFiles()) {
  std::istringstream in(input);
  std::ostringstream out;
  Served s;
  s.end = serve_lsp(in, out, files);
  s.messages = messages_in(out.str());
  return s;
}

// The built-in sources as the editor sends them (UTF-8).
inline std::string builtin_line_utf8() { return cp1252_to_utf8(encode_lines(builtin_line_text())); }
inline std::string builtin_train_utf8() { return cp1252_to_utf8(encode_lines(builtin_train_text())); }

inline constexpr const char* kLineUri = "file:///scenari/Corvale_Mirbosco_linea.txt";
inline constexpr const char* kTrainUri = "file:///scenari/Corvale_Mirbosco_731-.txt";

// The 0-based line of the text that starts with the prefix; -1 when none.
inline int line_starting(const std::string& text, const std::string& prefix) {
  int line = 0;
  size_t start = 0;
  while (start <= text.size()) {
    if (text.compare(start, prefix.size(), prefix) == 0) return line;
    const size_t end = text.find('\n', start);
    if (end == std::string::npos) break;
    start = end + 1;
    ++line;
  }
  return -1;
}

}  // namespace scenario::tool::lsp::testing
