// The page server of `scenario watch --serve` in this process, talked to
// over real connections on 127.0.0.1: what it answers to HEAD and to
// requests too large to read, and the bounds it keeps whatever its clients
// do (connections at once, descriptors run out, streams not read or left
// behind, streams that close).
#include "tools/watch/page_server.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/tools/watch/loopback_client.h"
#include "tests/support/sanitizers.h"

namespace scenario::testing {
namespace {

using namespace std::chrono_literals;
using tool::PageLimits;
using tool::PageServer;
using Clock = std::chrono::steady_clock;

const std::string kPage = "<!doctype html><title>round</title><p>the round's page</p>\n";

class PageServerTest : public ::testing::Test {
 protected:
  void start(const PageLimits& limits = {}) {
    PageServer::Started started = PageServer::start(0, limits);
    ASSERT_TRUE(started.server) << started.problem;
    server_ = std::move(started.server);
    server_->publish(kPage, R"({"round":1})");
  }

  [[nodiscard]] std::uint16_t port() const { return server_->port(); }

  // A request of `method` for `target` as a browser sends it, ending the
  // connection after the answer.
  [[nodiscard]] std::string request(const std::string& method, const std::string& target) const {
    return method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port()) +
           "\r\nConnection: close\r\n\r\n";
  }

  // The request a page's EventSource sends.
  [[nodiscard]] std::string stream_request() const {
    return "GET /events HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port()) +
           "\r\nAccept: text/event-stream\r\n\r\n";
  }

  // Waits up to 10 s until what the server holds satisfies `done`.
  [[nodiscard]] bool eventually(const std::function<bool(const PageServer::Held&)>& done) const {
    for (auto t = 0ms; t < 10s; t += 10ms) {
      if (done(server_->held())) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }

  std::unique_ptr<PageServer> server_;
};

// The head of an answer, up to its blank line, and what follows it.
std::pair<std::string, std::string> split_answer(const std::string& answer) {
  const size_t end = answer.find("\r\n\r\n");
  if (end == std::string::npos) return {answer, ""};
  return {answer.substr(0, end + 4), answer.substr(end + 4)};
}

TEST_F(PageServerTest, HeadGivesTheHeadOfGetAndNoBody) {
  start();
  const auto [get_head, get_body] = split_answer(ask(port(), request("GET", "/")));
  ASSERT_EQ(get_body, kPage) << get_head;
  const auto [head, body] = split_answer(ask(port(), request("HEAD", "/")));
  EXPECT_EQ(head.rfind("HTTP/1.1 200", 0), 0u) << head;
  EXPECT_NE(head.find("Content-Length: " + std::to_string(kPage.size()) + "\r\n"), std::string::npos) << head;
  EXPECT_EQ(body, "");

  // The event stream's head, and nothing of the stream.
  LoopbackClient events(port());
  events.send(request("HEAD", "/events"));
  const auto [events_head, events_body] = split_answer(events.read_to_end());
  EXPECT_TRUE(events.ended()) << "a HEAD of the stream that asked to close was left open";
  EXPECT_EQ(events_head.rfind("HTTP/1.1 200", 0), 0u) << events_head;
  EXPECT_NE(events_head.find("text/event-stream"), std::string::npos) << events_head;
  EXPECT_EQ(events_body, "");
}

TEST_F(PageServerTest, ARequestTooLargeToReadIsAnsweredThenClosed) {
  start();
  const std::string host = "Host: 127.0.0.1:" + std::to_string(port()) + "\r\n";
  const std::string kilobytes_20(20 * 1024, 'a');
  struct Case {
    const char* what;
    std::string request;
    const char* status;
  };
  const Case cases[] = {
      {"a long request line", "GET /" + kilobytes_20 + " HTTP/1.1\r\n" + host + "\r\n", "HTTP/1.1 431"},
      {"a long header field", "GET / HTTP/1.1\r\n" + host + "Cookie: " + kilobytes_20 + "\r\n\r\n", "HTTP/1.1 431"},
      {"a long body announced", "POST / HTTP/1.1\r\n" + host + "Content-Length: 1000000\r\n\r\n" + kilobytes_20,
       "HTTP/1.1 413"},
      {"a long body in chunks",
       "POST / HTTP/1.1\r\n" + host + "Transfer-Encoding: chunked\r\n\r\n5000\r\n" + kilobytes_20 + "\r\n0\r\n\r\n",
       "HTTP/1.1 413"},
  };
  for (const Case& c : cases) {
    LoopbackClient client(port());
    client.send(c.request);
    const std::string answer = client.read_to_end();
    EXPECT_EQ(answer.rfind(c.status, 0), 0u) << c.what << ": " << answer.substr(0, 200);
    EXPECT_TRUE(client.ended()) << c.what << ": the connection stayed open";
  }
}

TEST_F(PageServerTest, ConnectionsBeyondTheLimitAreTurnedAwayAtOnce) {
  PageLimits limits;
  limits.connections = 4;
  start(limits);
  std::vector<std::unique_ptr<LoopbackClient>> idle;
  for (int i = 0; i < 4; ++i) idle.push_back(std::make_unique<LoopbackClient>(port()));
  ASSERT_TRUE(eventually([](const PageServer::Held& h) { return h.connections == 4; }));

  LoopbackClient fifth(port());
  const std::string refused = fifth.read_to_end();
  EXPECT_EQ(refused.rfind("HTTP/1.1 503", 0), 0u) << refused;
  EXPECT_TRUE(fifth.ended());
  EXPECT_EQ(server_->held().connections, 4u);

  idle.pop_back();
  ASSERT_TRUE(eventually([](const PageServer::Held& h) { return h.connections == 3; }));
  EXPECT_EQ(split_answer(ask(port(), request("GET", "/"))).second, kPage);
}

// With no descriptor left for a new connection, the server tries again
// after a pause, not in a loop that holds a processor; it serves the
// connection once a descriptor is free.
//
// Not under the sanitizers: their runtime tests whether memory may be read
// through a pipe of its own, so in a process with no descriptor left it
// reports sound objects as bad ones.
TEST_F(PageServerTest, AcceptPausesWhileNoDescriptorIsLeft) {
  if (scenario::testing::kUnderAddressSanitizer)
    GTEST_SKIP() << "the sanitizers' runtime needs a free descriptor of its own";
  PageLimits limits;
  limits.accept_pause = 50ms;
  start(limits);
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
  const int lowest_free = open("/dev/null", O_RDONLY);
  ASSERT_GE(lowest_free, 0);
  close(lowest_free);
  // The client's socket takes the last descriptor this process may open.
  rlimit lowered = before;
  lowered.rlim_cur = static_cast<rlim_t>(lowest_free) + 1;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
  LoopbackClient client(port());

  const bool paused = eventually([](const PageServer::Held& h) { return h.accept_pauses > 0; });
  const size_t first = server_->held().accept_pauses;
  const Clock::time_point from = Clock::now();
  std::this_thread::sleep_for(500ms);
  const size_t last = server_->held().accept_pauses;
  const auto elapsed = Clock::now() - from;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &before), 0);

  ASSERT_TRUE(client.connected());
  EXPECT_TRUE(paused) << "the server never ran out of descriptors";
  // One try per pause at most, whatever the machine's speed.
  EXPECT_LE(last - first, static_cast<size_t>(elapsed / limits.accept_pause) + 2);
  client.send(request("GET", "/"));
  EXPECT_EQ(split_answer(client.read_to_end()).second, kPage);
}

// A page keeps its stream open and reads it: it gets a comment now and
// then, and the stream ends after its time; the page opens it again with
// the id of the last round it has, and is not sent that round again.
TEST_F(PageServerTest, AStreamGetsKeepAlivesAndEndsAfterItsTime) {
  PageLimits limits;
  limits.keep_alive = 100ms;
  limits.stream_lifetime = 1s;
  start(limits);
  LoopbackClient page(port());
  page.send(stream_request());
  const std::string first = page.read_to_end(5s);
  EXPECT_TRUE(page.ended()) << "the stream outlived its time";
  EXPECT_NE(first.find("\n:\n\n"), std::string::npos) << "no keep-alive comment\n" << first;
  EXPECT_NE(first.find("id: 1\ndata: {\"round\":1}\n\n"), std::string::npos) << first;
  ASSERT_TRUE(eventually([](const PageServer::Held& h) { return h.streams == 0 && h.connections == 0; }));

  LoopbackClient again(port());
  again.send("GET /events HTTP/1.1\r\nHost: 127.0.0.1\r\nLast-Event-ID: 1\r\n\r\n");
  ASSERT_NE(again.read_until("\n:\n\n").find("\n:\n\n"), std::string::npos) << again.received();
  server_->publish(kPage, R"({"round":2})");
  const std::string second = again.read_until("round\":2}\n\n");
  EXPECT_EQ(second.find("\"round\":1"), std::string::npos) << "the round the page had was sent again\n" << second;
  EXPECT_NE(second.find("id: 2\ndata: {\"round\":2}\n\n"), std::string::npos) << second;
}

// A client that opens the stream and no longer reads it: once the socket's
// buffers are full, a write that does not end in time ends the stream.
TEST_F(PageServerTest, AStreamWhoseWritesStallEnds) {
  PageLimits limits;
  limits.write_timeout = 300ms;
  start(limits);
  LoopbackClient stalled(port(), 4096);
  stalled.send(stream_request());
  stalled.read_until("round\":1}\n\n");
  const std::string round(16 * 1024 * 1024, 'x');
  server_->publish(kPage, "\"" + round + "\"");
  EXPECT_TRUE(eventually([](const PageServer::Held& h) { return h.streams == 0 && h.connections == 0; }));
  const std::string got = stalled.read_to_end();
  EXPECT_TRUE(stalled.ended());
  EXPECT_LT(got.size(), round.size()) << "the stalled client was sent the whole round";
}

// A client that stops reading while rounds go on being published: the
// rounds waiting for it stay a few, and it is dropped; the server keeps
// nothing for it afterwards.
TEST_F(PageServerTest, AStreamThatFallsBehindIsDropped) {
  PageLimits limits;
  limits.write_timeout = 60s;  // only falling behind ends it here
  start(limits);
  LoopbackClient stalled(port(), 4096);
  stalled.send(stream_request());
  stalled.read_until("round\":1}\n\n");
  ASSERT_TRUE(eventually([](const PageServer::Held& h) { return h.streams == 1; }));

  const std::string round(300 * 1024, 'x');
  constexpr size_t kRounds = 200;
  const size_t bound = (limits.rounds_behind + 1) * (round.size() + 64);
  size_t most = 0;
  for (size_t i = 0; i < kRounds; ++i) {
    server_->publish(kPage, "\"" + round + "\"");
    most = std::max(most, server_->held().queued_bytes);
  }
  EXPECT_LE(most, bound);
  EXPECT_TRUE(eventually([](const PageServer::Held& h) { return h.streams == 0 && h.queued_bytes == 0; }));
  const std::string got = stalled.read_to_end();
  EXPECT_TRUE(stalled.ended()) << "the stream that fell behind was kept";
  EXPECT_LT(got.size(), kRounds * round.size() / 4);
}

// Pages that open the stream and go, round after round of reloads: the
// server forgets each stream as it closes, with no round published.
TEST_F(PageServerTest, AClosedStreamIsForgotten) {
  start();
  for (int i = 0; i < 500; ++i) {
    LoopbackClient page(port());
    page.send(stream_request());
    ASSERT_NE(page.read_until("round\":1}\n\n").find("round\":1}"), std::string::npos) << "stream " << i;
  }
  EXPECT_TRUE(eventually([](const PageServer::Held& h) { return h.streams == 0 && h.connections == 0; }))
      << server_->held().streams << " streams still listed";
}

}  // namespace
}  // namespace scenario::testing
