#include "tests/tools/watch/loopback_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace scenario::testing {

using Clock = std::chrono::steady_clock;

LoopbackClient::LoopbackClient(std::uint16_t port, int receive_buffer) {
  fd_ = socket(AF_INET, SOCK_STREAM, 0);
  if (fd_ < 0) return;
  // The buffer size is set before connect, because the buffer affects the window agreed when the
  // connection is made.
  if (receive_buffer > 0) setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(port);
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
    close(fd_);
    fd_ = -1;
  }
}

LoopbackClient::~LoopbackClient() {
  if (fd_ >= 0) close(fd_);
}

bool LoopbackClient::send(std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL makes a peer that has closed produce an error return here rather than a SIGPIPE
    // that would kill the test process.
    const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool LoopbackClient::read_some(std::chrono::milliseconds wait) {
  if (fd_ < 0 || ended_) return false;
  pollfd p{fd_, POLLIN, 0};
  // A timeout returns false without setting ended_, so a later call can still read.
  if (poll(&p, 1, static_cast<int>(wait.count())) <= 0) return false;
  char buf[65536];
  const ssize_t n = recv(fd_, buf, sizeof buf, 0);
  if (n <= 0) {
    ended_ = true;
    return false;
  }
  received_.append(buf, static_cast<size_t>(n));
  return true;
}

std::string LoopbackClient::read_until(std::string_view enough, std::chrono::milliseconds wait) {
  const Clock::time_point end = Clock::now() + wait;
  // At least one look, however short the wait.
  while (received_.find(enough) == std::string::npos && !ended_) {
    // Rounding up keeps 0.4 ms left from becoming a 0 ms poll that returns at once.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
    read_some(std::max(left, std::chrono::milliseconds(0)));
    if (Clock::now() >= end) break;
  }
  return received_;
}

std::string LoopbackClient::read_to_end(std::chrono::milliseconds wait) {
  const Clock::time_point end = Clock::now() + wait;
  // At least one look, however short the wait.
  while (!ended_) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
    read_some(std::max(left, std::chrono::milliseconds(0)));
    if (Clock::now() >= end) break;
  }
  return received_;
}

std::string ask(std::uint16_t port, const std::string& request, const std::string& enough) {
  LoopbackClient client(port);
  if (!client.connected()) return "no connection";
  client.send(request);
  // An empty `enough` means the whole answer is read until the server closes.
  return enough.empty() ? client.read_to_end() : client.read_until(enough);
}

}  // namespace scenario::testing
