#include "tools/watch/page_server.h"

#include <algorithm>
#include <array>
#include <deque>
#include <future>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "io/interrupt_cleanup.h"

namespace scenario::tool {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using Request = http::request<http::string_body>;

// The longest request the server reads; the two it answers are a line and
// a few headers. A longer one is answered 431 (its line or headers) or 413
// (its body) and the connection closed.
constexpr std::uint32_t kLongestRequest = 16 * 1024;
// A request, or an answer to one, that takes longer ends the connection.
constexpr std::chrono::seconds kIdle{60};
// After an answer that ends the connection, what the client still sends is
// read and dropped for this long before closing, so that the answer is not
// lost to the reset a close on unread data would send.
constexpr std::chrono::seconds kLinger{2};

// The answer to a connection beyond the limit, written as it is accepted.
constexpr std::string_view kBusy =
    "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain\r\nCache-Control: no-store\r\n"
    "Retry-After: 1\r\nConnection: close\r\nContent-Length: 21\r\n\r\ntoo many connections\n";

class Session;

// What every connection shares. It is touched only from the server's
// thread: publish posts its change there.
struct Hub {
  PageLimits limits;
  std::string page;
  std::shared_ptr<const std::string> event;  // the latest "id: N\ndata: ...\n\n"
  std::uint64_t round = 0;                   // N, the id of the latest event
  std::shared_ptr<const std::string> keep_alive = std::make_shared<const std::string>(":\n\n");
  // The open event streams; a stream takes itself off as it closes.
  std::vector<std::weak_ptr<Session>> listeners;
  std::size_t connections = 0;
  std::size_t accept_pauses = 0;
  std::uint16_t port = 0;
};

// True when the Host header names the loopback address and this server's
// port, as a page the server itself gave would send it.
bool host_is_loopback(std::string_view host, std::uint16_t port) {
  const std::string p = ":" + std::to_string(port);
  for (std::string_view name : {"127.0.0.1", "localhost"})
    if (host == name || host == std::string(name) + p) return true;
  return false;
}

// A header field of the request, empty when it has none.
std::string_view field(const Request& req, std::string_view name) {
  const auto value = req[beast::string_view(name.data(), name.size())];
  return {value.data(), value.size()};
}

// The head of the event stream's answer.
std::string stream_head(unsigned version, bool keep_alive) {
  return "HTTP/" + std::to_string(version / 10) + "." + std::to_string(version % 10) +
         " 200 OK\r\nContent-Type: text/event-stream\r\nCache-Control: no-store\r\nConnection: " +
         (keep_alive ? "keep-alive" : "close") + "\r\n\r\n";
}

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, std::shared_ptr<Hub> hub)
      : stream_(std::move(socket)), hub_(std::move(hub)), ticks_(stream_.get_executor()) {
    ++hub_->connections;
  }
  ~Session() { --hub_->connections; }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void start() { read(); }

  // Queues an event for a page that listens; sent in order, one at a time.
  // A page that has more rounds waiting than the limit does not keep up:
  // its stream ends, and it opens a new one that starts from the latest.
  void send(std::shared_ptr<const std::string> event) {
    if (closed_) return;
    queued_bytes_ += event->size();
    queue_.push_back(std::move(event));
    if (queue_.size() > hub_->limits.rounds_behind + 1) return close();
    if (queue_.size() == 1) write_next();
  }

  [[nodiscard]] std::size_t queued_bytes() const { return queued_bytes_; }

 private:
  void read() {
    parser_.emplace();
    parser_->header_limit(kLongestRequest);
    parser_->body_limit(kLongestRequest);
    stream_.expires_after(kIdle);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code ec, std::size_t) { self->on_read(ec); });
  }

  void on_read(beast::error_code ec) {
    if (ec == http::error::header_limit)
      return refuse(http::status::request_header_fields_too_large, "request line or header fields too long\n");
    if (ec == http::error::body_limit) return refuse(http::status::payload_too_large, "request body too long\n");
    if (ec) return close();
    const Request& req = parser_->get();
    const std::string_view target(req.target().data(), req.target().size());
    if (!host_is_loopback(field(req, "Host"), hub_->port))
      return answer(http::status::forbidden, "text/plain", "forbidden\n", req);
    if (req.method() != http::verb::get && req.method() != http::verb::head)
      return answer(http::status::method_not_allowed, "text/plain", "only GET\n", req);
    if (target == "/" || target == "/index.html")
      return answer(http::status::ok, "text/html; charset=utf-8", hub_->page, req);
    if (target == "/events") return listen(req);
    return answer(http::status::not_found, "text/plain", "not found\n", req);
  }

  // An answer with a body; to HEAD, its head alone, with the body's length.
  void answer(http::status status, const char* type, const std::string& body, const Request& req) {
    const auto fill = [&](auto& res) {
      res.set(http::field::content_type, type);
      res.set(http::field::cache_control, "no-store");
      if (status == http::status::method_not_allowed) res.set(http::field::allow, "GET, HEAD");
      res.keep_alive(req.keep_alive());
    };
    if (req.method() == http::verb::head) {
      auto res = std::make_shared<http::response<http::empty_body>>(status, req.version());
      fill(*res);
      res->content_length(body.size());
      return write_answer(std::move(res));
    }
    auto res = std::make_shared<http::response<http::string_body>>(status, req.version());
    fill(*res);
    res->body() = body;
    res->prepare_payload();
    write_answer(std::move(res));
  }

  template <class Response>
  void write_answer(std::shared_ptr<Response> res) {
    stream_.expires_after(kIdle);
    http::async_write(stream_, *res, [self = shared_from_this(), res](beast::error_code ec, std::size_t) {
      if (ec || !res->keep_alive()) return self->close();
      self->read();
    });
  }

  // A request the server would not read to its end: the answer, then the
  // connection closes.
  void refuse(http::status status, const char* text) {
    auto res = std::make_shared<http::response<http::string_body>>(status, 11);
    res->set(http::field::content_type, "text/plain");
    res->set(http::field::cache_control, "no-store");
    res->keep_alive(false);
    res->body() = text;
    res->prepare_payload();
    stream_.expires_after(kIdle);
    http::async_write(stream_, *res, [self = shared_from_this(), res](beast::error_code ec, std::size_t) {
      if (ec) return self->close();
      beast::error_code ignored;
      self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
      self->stream_.expires_after(kLinger);
      self->drain();
    });
  }

  // Reads and drops what the client still sends, until it closes or the
  // time of the lingering ends.
  void drain() {
    stream_.async_read_some(asio::buffer(scratch_), [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec) return self->close();
      self->drain();
    });
  }

  // The event stream: its header, then the latest data at once (unless the
  // page says it has it already), then each new round's as it comes, and a
  // comment when all is quiet. To HEAD, the header alone.
  void listen(const Request& req) {
    if (req.method() == http::verb::head) {
      auto head = std::make_shared<const std::string>(stream_head(req.version(), req.keep_alive()));
      stream_.expires_after(kIdle);
      asio::async_write(stream_, asio::buffer(*head),
                        [self = shared_from_this(), head, keep = req.keep_alive()](beast::error_code ec, std::size_t) {
                          if (ec || !keep) return self->close();
                          self->read();
                        });
      return;
    }
    stream_.expires_never();
    hub_->listeners.push_back(weak_from_this());
    send(std::make_shared<const std::string>(stream_head(req.version(), true) + "retry: 500\n\n"));
    // A browser that opens the stream again names the last event it had.
    if (hub_->event && field(req, "Last-Event-ID") != std::to_string(hub_->round)) send(hub_->event);
    ends_ = Clock::now() + hub_->limits.stream_lifetime;
    tick();
    watch_close();
  }

  // A listening page sends nothing more; a read that ends tells that it has
  // gone, and the read under way keeps the session alive meanwhile.
  void watch_close() {
    stream_.socket().async_read_some(asio::buffer(scratch_), [self = shared_from_this()](beast::error_code ec,
                                                                                         std::size_t) {
      if (ec) return self->close();
      self->watch_close();
    });
  }

  // The stream's clock: a keep-alive comment when nothing is being sent,
  // and the end of the stream when its time is up.
  void tick() {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(ends_ - Clock::now());
    ticks_.expires_after(std::min(hub_->limits.keep_alive, std::max(left, std::chrono::milliseconds(0))));
    ticks_.async_wait([self = shared_from_this()](beast::error_code ec) {
      if (ec || self->closed_) return;
      if (Clock::now() >= self->ends_) return self->close();
      if (self->queue_.empty()) self->send(self->hub_->keep_alive);
      self->tick();
    });
  }

  void write_next() {
    stream_.expires_after(hub_->limits.write_timeout);
    // The handler keeps what is being sent: a close meanwhile empties the
    // queue, and the bytes must outlive the write.
    const std::shared_ptr<const std::string> sending = queue_.front();
    asio::async_write(stream_, asio::buffer(*sending),
                      [self = shared_from_this(), sending](beast::error_code ec, std::size_t) {
                        if (ec || self->closed_) return self->close();
                        self->stream_.expires_never();
                        self->queued_bytes_ -= self->queue_.front()->size();
                        self->queue_.pop_front();
                        if (!self->queue_.empty()) self->write_next();
                      });
  }

  // Ends the connection at once; what is still queued is dropped, and an
  // event stream is taken off the list.
  void close() {
    if (closed_) return;
    closed_ = true;
    queue_.clear();
    queued_bytes_ = 0;
    std::erase_if(hub_->listeners, [this](const std::weak_ptr<Session>& weak) {
      const auto listener = weak.lock();
      return !listener || listener.get() == this;
    });
    ticks_.cancel();
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.close();
  }

  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::shared_ptr<Hub> hub_;
  asio::steady_timer ticks_;
  Clock::time_point ends_;
  std::deque<std::shared_ptr<const std::string>> queue_;
  std::size_t queued_bytes_ = 0;
  bool closed_ = false;
  std::array<char, 512> scratch_{};
};

// A connection beyond the limit: the short answer, if the new socket takes
// it at once, and the close. It holds its descriptor for no longer.
void turn_away(tcp::socket socket) {
  beast::error_code ignored;
  socket.non_blocking(true, ignored);
  socket.write_some(asio::buffer(kBusy.data(), kBusy.size()), ignored);
  socket.shutdown(tcp::socket::shutdown_both, ignored);
  socket.close(ignored);
}

}  // namespace

struct PageServer::State {
  asio::io_context io{1};
  tcp::acceptor acceptor{io};
  asio::steady_timer pause{io};
  std::shared_ptr<Hub> hub = std::make_shared<Hub>();
  std::thread thread;

  // Each accepted connection is served, or turned away when the limit is
  // reached. A failed accept (mostly no file descriptor left, which the
  // next try would meet again at once) waits a pause before the next.
  void accept() {
    acceptor.async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
      if (ec == asio::error::operation_aborted) return;
      if (ec) {
        ++hub->accept_pauses;
        pause.expires_after(hub->limits.accept_pause);
        pause.async_wait([this](beast::error_code waited) {
          if (!waited) accept();
        });
        return;
      }
      if (hub->connections >= hub->limits.connections)
        turn_away(std::move(socket));
      else
        std::make_shared<Session>(std::move(socket), hub)->start();
      accept();
    });
  }
};

PageServer::Started PageServer::start(std::uint16_t port, const PageLimits& limits) {
  auto state = std::make_unique<State>();
  state->hub->limits = limits;
  state->hub->limits.rounds_behind = std::max<std::size_t>(limits.rounds_behind, 1);
  const tcp::endpoint at(asio::ip::make_address_v4("127.0.0.1"), port);
  beast::error_code ec;
  state->acceptor.open(at.protocol(), ec);
  if (!ec) state->acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) state->acceptor.bind(at, ec);
  if (!ec) state->acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) return {nullptr, "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + ec.message()};
  state->hub->port = state->acceptor.local_endpoint().port();
  state->accept();
  State* s = state.get();
  state->thread = thread_without_interruptions([s] { s->io.run(); });
  return {std::unique_ptr<PageServer>(new PageServer(std::move(state))), {}};
}

PageServer::PageServer(std::unique_ptr<State> state) : state_(std::move(state)) {}

PageServer::~PageServer() {
  state_->io.stop();
  if (state_->thread.joinable()) state_->thread.join();
}

std::uint16_t PageServer::port() const { return state_->hub->port; }

void PageServer::publish(std::string page, std::string data) {
  asio::post(state_->io, [hub = state_->hub, page = std::move(page), data = std::move(data)]() mutable {
    hub->page = std::move(page);
    ++hub->round;
    hub->event = std::make_shared<const std::string>("id: " + std::to_string(hub->round) + "\ndata: " + data + "\n\n");
    // A listener that falls behind closes and leaves the list meanwhile.
    const std::vector<std::weak_ptr<Session>> listeners = hub->listeners;
    for (const auto& weak : listeners)
      if (auto listener = weak.lock()) listener->send(hub->event);
  });
}

PageServer::Held PageServer::held() const {
  // The promise is owned by the posted work, not by this frame: the caller
  // may wake and return while set_value is still finishing on the server's
  // thread.
  auto taken = std::make_shared<std::promise<Held>>();
  std::future<Held> answer = taken->get_future();
  asio::post(state_->io, [hub = state_->hub, taken] {
    Held held;
    held.connections = hub->connections;
    held.streams = hub->listeners.size();
    for (const auto& weak : hub->listeners)
      if (auto listener = weak.lock()) held.queued_bytes += listener->queued_bytes();
    held.accept_pauses = hub->accept_pauses;
    taken->set_value(held);
  });
  return answer.get();
}

}  // namespace scenario::tool
