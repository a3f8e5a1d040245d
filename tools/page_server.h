// The page of `scenario watch --serve`: a small HTTP server on the loopback
// address only. It serves the latest page at "/" and, at "/events", a
// stream of server-sent events that carries the data of each new round to
// every open page; nothing else. A request naming another host than the
// loopback address (a page of some other site reaching it through a name
// that resolves to 127.0.0.1) is refused.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace scenario::tool {

class PageServer {
 public:
  struct Started;

  // Listens on 127.0.0.1:port; port 0 takes a free one. The server answers
  // from a thread of its own until it is destroyed.
  [[nodiscard]] static Started start(std::uint16_t port);

  ~PageServer();
  PageServer(const PageServer&) = delete;
  PageServer& operator=(const PageServer&) = delete;

  // The port it listens on.
  [[nodiscard]] std::uint16_t port() const;

  // Makes `page` the page served from now on and sends `data` (one line of
  // JSON) to every page open on "/events". A page that opens the stream
  // later gets the latest data first.
  void publish(std::string page, std::string data);

 private:
  struct State;
  explicit PageServer(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

struct PageServer::Started {
  std::unique_ptr<PageServer> server;  // null when it could not listen
  std::string problem;                 // why not
};

}  // namespace scenario::tool
