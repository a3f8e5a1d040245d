// A client of the watch's page server as a browser or a script is one: a
// TCP connection to 127.0.0.1, with every read bounded in time. The page
// server's tests and the watch's tests talk to the server through it.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace scenario::testing {

class LoopbackClient {
 public:
  // Connects to 127.0.0.1:port. A receive buffer other than 0 is asked for
  // before connecting (a small one makes a client that stops reading
  // stall the server's writes sooner).
  explicit LoopbackClient(std::uint16_t port, int receive_buffer = 0);
  ~LoopbackClient();
  LoopbackClient(const LoopbackClient&) = delete;
  LoopbackClient& operator=(const LoopbackClient&) = delete;

  [[nodiscard]] bool connected() const { return fd_ >= 0; }

  // Sends all of it; false when the connection would not take it.
  bool send(std::string_view bytes);

  // Reads until `enough` has arrived (everything read so far counts), the
  // server ends the connection, or `wait` passes; all that was read.
  std::string read_until(std::string_view enough, std::chrono::milliseconds wait = std::chrono::seconds(5));

  // Reads until the server ends the connection or `wait` passes.
  std::string read_to_end(std::chrono::milliseconds wait = std::chrono::seconds(5));

  // True once the server has ended the connection (a read gave its end or
  // a reset).
  [[nodiscard]] bool ended() const { return ended_; }

  // Everything read so far on this connection.
  [[nodiscard]] const std::string& received() const { return received_; }

 private:
  // One read of what is there, waiting at most `wait`; false when nothing
  // came in time or the connection ended.
  bool read_some(std::chrono::milliseconds wait);

  int fd_ = -1;
  bool ended_ = false;
  std::string received_;
};

// One request on a connection of its own: the answer, read until `enough`
// has arrived, the server closes, or 5 s pass ("no connection" when it
// could not connect).
std::string ask(std::uint16_t port, const std::string& request, const std::string& enough = "");

}  // namespace scenario::testing
