// The framing of the language server's messages on a byte stream: each
// message is a block of header lines ("Content-Length: N", optionally
// "Content-Type: ..."), each ended by CR LF, an empty line, and N bytes of
// JSON. The reader never trusts the stream: a header block without a usable
// length is reported and skipped, an oversized body is read past without
// being kept, and the end of the stream ends reading.
#pragma once

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace scenario::tool::lsp {

// The largest message body kept; a larger one is read past and reported.
inline constexpr size_t kLargestMessage = 64u << 20;
// The longest header line read; a longer one is a framing error.
inline constexpr size_t kLongestHeaderLine = 4096;

struct Frame {
  enum class Kind { kMessage, kBadFraming, kEnd };
  Kind kind = Kind::kEnd;
  std::string body;     // the JSON text of a message
  std::string problem;  // what was wrong with the framing
};

class MessageReader {
 public:
  explicit MessageReader(std::istream& in) : in_(in) {}

  // The next message, a framing error (reading goes on after it with the
  // next header block), or the end of the stream.
  [[nodiscard]] Frame next();

 private:
  enum class LineEnd { kLine, kTooLong, kEnd };
  LineEnd header_line(std::string& line);

  std::istream& in_;
};

// The message framed with its Content-Length header.
[[nodiscard]] std::string framed(std::string_view body);

}  // namespace scenario::tool::lsp
