// The page of `scenario watch --serve`: a small HTTP server on the loopback
// address only. It serves the latest page at "/" and, at "/events", a
// stream of server-sent events that carries the data of each new round to
// every open page; nothing else. A request naming another host than the
// loopback address (a page of some other site reaching it through a name
// that resolves to 127.0.0.1) is refused. Whatever its clients do, it
// keeps within the bounds of PageLimits, so that the watch's own rounds
// always have the memory and the file descriptors they need.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace scenario::tool {

// The bounds the server keeps; the defaults are the watch's.
struct PageLimits {
  // Connections open at once; one more is answered 503 and closed.
  std::size_t connections = 64;
  // After a connection could not be taken (no file descriptor left), the
  // time before the next try.
  std::chrono::milliseconds accept_pause{100};
  // Rounds an event stream may have waiting besides the one being sent
  // (at least 1); a stream with more is dropped, the page opens it again.
  std::size_t rounds_behind = 2;
  // The time a write to an event stream may take; a stream whose reader
  // does not take it is dropped.
  std::chrono::milliseconds write_timeout{30'000};
  // A quiet event stream gets a comment this often.
  std::chrono::milliseconds keep_alive{15'000};
  // An event stream ends after this long; the page opens it again at once
  // and gets only the rounds it has not had.
  std::chrono::milliseconds stream_lifetime{300'000};
};

class PageServer {
 public:
  struct Started;
  struct Held;

  // Listens on 127.0.0.1:port; port 0 takes a free one. The server answers
  // from a thread of its own until it is destroyed; the thread never takes
  // an interruption (Ctrl+C, SIGTERM, SIGHUP), which goes to the caller's.
  [[nodiscard]] static Started start(std::uint16_t port, const PageLimits& limits = {});

  ~PageServer();
  PageServer(const PageServer&) = delete;
  PageServer& operator=(const PageServer&) = delete;

  // The port it listens on.
  [[nodiscard]] std::uint16_t port() const;

  // Makes `page` the page served from now on and sends `data` (one line of
  // JSON) to every page open on "/events". A page that opens the stream
  // later gets the latest data first.
  void publish(std::string page, std::string data);

  // What the server holds at this moment, once every publish before the
  // call has been taken in.
  [[nodiscard]] Held held() const;

 private:
  struct State;
  explicit PageServer(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

struct PageServer::Started {
  std::unique_ptr<PageServer> server;  // null when it could not listen
  std::string problem;                 // why not
};

struct PageServer::Held {
  std::size_t connections = 0;    // open, event streams included
  std::size_t streams = 0;        // event streams listed for the next round
  std::size_t queued_bytes = 0;   // waiting to be sent on event streams
  std::size_t accept_pauses = 0;  // pauses since the start for want of a descriptor
};

}  // namespace scenario::tool
