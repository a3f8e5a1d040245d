#include "tools/page_server.h"

#include <array>
#include <chrono>
#include <optional>
#include <deque>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace scenario::tool {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// The longest request the server reads; the two it answers are a line and
// a few headers.
constexpr std::uint32_t kLongestRequest = 16 * 1024;
constexpr std::chrono::seconds kIdle{60};

class Session;

// What every connection shares. It is touched only from the server's
// thread: publish posts its change there.
struct Hub {
  std::string page;
  std::shared_ptr<const std::string> event;  // the latest "data: ...\n\n"
  std::vector<std::weak_ptr<Session>> listeners;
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

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, std::shared_ptr<Hub> hub) : stream_(std::move(socket)), hub_(std::move(hub)) {}

  void start() { read(); }

  // Queues an event for a page that listens; sent in order, one at a time.
  void send(std::shared_ptr<const std::string> event) {
    queue_.push_back(std::move(event));
    if (queue_.size() == 1) write_next();
  }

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
    if (ec) return close();
    const auto& req = parser_->get();
    const std::string_view target(req.target().data(), req.target().size());
    const std::string_view host(req[http::field::host].data(), req[http::field::host].size());
    if (!host_is_loopback(host, hub_->port)) return answer(http::status::forbidden, "text/plain", "forbidden\n", req);
    if (req.method() != http::verb::get && req.method() != http::verb::head)
      return answer(http::status::method_not_allowed, "text/plain", "only GET\n", req);
    if (target == "/" || target == "/index.html")
      return answer(http::status::ok, "text/html; charset=utf-8", hub_->page, req);
    if (target == "/events") return listen(req);
    return answer(http::status::not_found, "text/plain", "not found\n", req);
  }

  void answer(http::status status, const char* type, std::string body, const http::request<http::string_body>& req) {
    auto res = std::make_shared<http::response<http::string_body>>(status, req.version());
    res->set(http::field::content_type, type);
    res->set(http::field::cache_control, "no-store");
    res->keep_alive(req.keep_alive());
    if (req.method() != http::verb::head) res->body() = std::move(body);
    res->prepare_payload();
    http::async_write(stream_, *res, [self = shared_from_this(), res](beast::error_code ec, std::size_t) {
      if (ec || !res->keep_alive()) return self->close();
      self->read();
    });
  }

  // The event stream: its header, then the latest data at once, then each
  // new round's as it comes. It stays open until the page goes.
  void listen(const http::request<http::string_body>& req) {
    stream_.expires_never();
    auto head = std::make_shared<const std::string>(
        "HTTP/" + std::to_string(req.version() / 10) + "." + std::to_string(req.version() % 10) +
        " 200 OK\r\nContent-Type: text/event-stream\r\nCache-Control: no-store\r\n"
        "Connection: keep-alive\r\n\r\nretry: 500\n\n");
    hub_->listeners.push_back(weak_from_this());
    send(std::move(head));
    if (hub_->event) send(hub_->event);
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

  void write_next() {
    const auto& next = queue_.front();
    asio::async_write(stream_, asio::buffer(*next),
                      [self = shared_from_this()](beast::error_code ec, std::size_t) {
                        if (ec) {
                          self->queue_.clear();
                          return self->close();
                        }
                        self->queue_.pop_front();
                        if (!self->queue_.empty()) self->write_next();
                      });
  }

  void close() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.socket().close(ignored);
  }

  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::shared_ptr<Hub> hub_;
  std::deque<std::shared_ptr<const std::string>> queue_;
  std::array<char, 512> scratch_{};
};

}  // namespace

struct PageServer::State {
  asio::io_context io{1};
  tcp::acceptor acceptor{io};
  std::shared_ptr<Hub> hub = std::make_shared<Hub>();
  std::thread thread;

  void accept() {
    acceptor.async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
      if (ec == asio::error::operation_aborted) return;
      if (!ec) std::make_shared<Session>(std::move(socket), hub)->start();
      accept();
    });
  }
};

PageServer::Started PageServer::start(std::uint16_t port) {
  auto state = std::make_unique<State>();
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
  state->thread = std::thread([s] { s->io.run(); });
  return {std::unique_ptr<PageServer>(new PageServer(std::move(state))), {}};
}

PageServer::PageServer(std::unique_ptr<State> state) : state_(std::move(state)) {}

PageServer::~PageServer() {
  state_->io.stop();
  if (state_->thread.joinable()) state_->thread.join();
}

std::uint16_t PageServer::port() const { return state_->hub->port; }

void PageServer::publish(std::string page, std::string data) {
  auto event = std::make_shared<const std::string>("data: " + data + "\n\n");
  asio::post(state_->io, [hub = state_->hub, page = std::move(page), event = std::move(event)]() mutable {
    hub->page = std::move(page);
    hub->event = event;
    std::vector<std::weak_ptr<Session>> still;
    for (const auto& weak : hub->listeners)
      if (auto listener = weak.lock()) {
        listener->send(event);
        still.push_back(weak);
      }
    hub->listeners = std::move(still);
  });
}

}  // namespace scenario::tool
