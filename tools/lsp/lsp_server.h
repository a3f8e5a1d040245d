// The language server for both source kinds: it answers the editor's
// requests and sends the diagnostics of every open source as it changes.
// It keeps no state beyond the open documents, the diagnostics of each and
// the last session of the sources of the pair last looked at; every answer
// is a view of that session or of the compiler's own tables.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/diagnostics/diagnostics.h"
#include "tools/diagnostics/warning_policy.h"
#include "tools/ide/lsp_inlay.h"
#include "tools/session/source_session.h"
#include "tools/lsp/lsp_workspace.h"

namespace scenario::tool::lsp {

// The protocol's error codes.
namespace rpc_error {
inline constexpr int kParseError = -32700;
inline constexpr int kInvalidRequest = -32600;
inline constexpr int kMethodNotFound = -32601;
inline constexpr int kInvalidParams = -32602;
inline constexpr int kInternalError = -32603;
inline constexpr int kServerNotInitialized = -32002;
}  // namespace rpc_error

// The editor extension's own request: the scenario page of the pair a
// document belongs to, as the open buffers stand (tools/lsp/lsp_page.h).
// Params: {textDocument: {uri}, html: bool (the whole page too)}.
inline constexpr const char* kPageRequest = "scenario/page";

class Server {
 public:
  explicit Server(const FileAccess& files) : files_(files) {}

  // Handles one message (the JSON text of a request, a notification or a
  // response) and gives the messages to send back, in order. The text is
  // let go of once read.
  [[nodiscard]] std::vector<nlohmann::json> handle(std::string body);

  // The answer to input that was no message at all.
  [[nodiscard]] static nlohmann::json framing_error(const std::string& problem);

  // True once the editor asked the server to exit.
  [[nodiscard]] bool exited() const { return exited_; }
  // True once the editor asked the server to shut down; what an ending
  // with or without it means for the process is the command line's to say.
  [[nodiscard]] bool shut_down() const { return shutdown_; }

 private:
  struct Cached {
    std::string key;  // the pair's names and texts the session was opened on
    std::optional<SourceSession> session;
  };

  nlohmann::json request(const std::string& method, const nlohmann::json& params, std::vector<nlohmann::json>& out);
  // May take the text out of params.
  void notification(const std::string& method, nlohmann::json& params, std::vector<nlohmann::json>& out);
  void publish(const Document& changed, std::vector<nlohmann::json>& out);

  const Document& document(const nlohmann::json& params) const;
  nlohmann::json hover(const Document& doc, size_t offset);
  nlohmann::json formatting(const Document& doc, std::vector<nlohmann::json>& out);
  nlohmann::json inlay_hints(const Document& doc, const nlohmann::json& range);
  // The session of the pair as it stands now: the one of the last change
  // when nothing changed since.
  const SourceSession& session_of(const SourcePairing& pair);
  // Takes "allow", "deny" and "inlayHints" of the editor's settings (initializationOptions,
  // or settings.scenario of didChangeConfiguration); a code that cannot be
  // given is named in the editor's log and left out.
  // The part of a cached session's key that the settings make.
  [[nodiscard]] std::string policy_key() const;
  void take_settings(const nlohmann::json& settings, std::vector<nlohmann::json>& out);

  const FileAccess& files_;
  Workspace workspace_;
  std::map<std::string, std::vector<Diagnostic>> checked_;  // per document: the diagnostics of its file
  Cached cache_;
  WarningPolicy policy_;  // the warning codes the editor's settings allow and deny
  InlayKinds inlay_;      // the kinds of inlay hints the editor's settings leave on
  bool initialized_ = false;
  bool shutdown_ = false;
  bool exited_ = false;
};

}  // namespace scenario::tool::lsp
