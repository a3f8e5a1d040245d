#include "tools/lsp/lsp_command.h"

#include <cstdio>
#include <iostream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "tools/lsp/lsp_framing.h"
#include "tools/lsp/lsp_server.h"

namespace scenario::tool {

LspEnd serve_lsp(std::istream& in, std::ostream& out, const lsp::FileAccess& files) {
  lsp::MessageReader reader(in);
  lsp::Server server(files);
  auto send = [&out](const nlohmann::json& message) {
    // Every text in a message is UTF-8 already; a byte that is not would be
    // replaced rather than stop the server.
    out << lsp::framed(message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  };
  while (!server.exited()) {
    lsp::Frame frame = reader.next();
    if (frame.kind == lsp::Frame::Kind::kEnd) break;
    if (frame.kind == lsp::Frame::Kind::kBadFraming) {
      send(lsp::Server::framing_error(frame.problem));
    } else {
      for (const nlohmann::json& message : server.handle(std::move(frame.body))) send(message);
    }
    out.flush();
  }
  out.flush();
  return server.shut_down() ? LspEnd::kShutDownFirst : LspEnd::kNotShutDown;
}

LspEnd run_lsp() {
#ifdef _WIN32
  // The framing counts bytes: no CR may be added or taken away.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  const lsp::DiskFiles disk;
  return serve_lsp(std::cin, std::cout, disk);
}

}  // namespace scenario::tool
