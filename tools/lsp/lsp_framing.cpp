#include "tools/lsp/lsp_framing.h"

#include <algorithm>
#include <charconv>

namespace scenario::tool::lsp {

namespace {

bool same_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto low = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return low(x) == low(y);
         });
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

MessageReader::LineEnd MessageReader::header_line(std::string& line) {
  line.clear();
  while (true) {
    const int c = in_.get();
    if (c == std::char_traits<char>::eof()) return LineEnd::kEnd;
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return LineEnd::kLine;
    }
    if (line.size() >= kLongestHeaderLine) {
      // Read past the rest of the line, keeping nothing.
      while (true) {
        const int d = in_.get();
        if (d == std::char_traits<char>::eof()) return LineEnd::kEnd;
        if (d == '\n') return LineEnd::kTooLong;
      }
    }
    line.push_back(static_cast<char>(c));
  }
}

Frame MessageReader::next() {
  std::string line;
  std::string problem;
  bool any_header = false;
  bool has_length = false;
  size_t length = 0;
  while (true) {
    const LineEnd end = header_line(line);
    if (end == LineEnd::kEnd) return {Frame::Kind::kEnd, {}, {}};
    if (end == LineEnd::kTooLong) {
      problem = "a header line longer than " + std::to_string(kLongestHeaderLine) + " bytes";
      any_header = true;
      continue;
    }
    if (line.empty()) {
      if (!any_header) continue;  // blank lines between messages
      break;
    }
    any_header = true;
    const size_t colon = line.find(':');
    if (colon == std::string::npos) {
      problem = "a header line without a colon";
      continue;
    }
    const std::string_view name = trimmed(std::string_view(line).substr(0, colon));
    const std::string_view value = trimmed(std::string_view(line).substr(colon + 1));
    if (!same_ignoring_case(name, "Content-Length")) continue;
    size_t n = 0;
    const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (ec != std::errc() || ptr != value.data() + value.size() || value.empty()) {
      problem = "a Content-Length that is no number";
      continue;
    }
    has_length = true;
    length = n;
  }
  if (!problem.empty()) return {Frame::Kind::kBadFraming, {}, problem};
  if (!has_length) return {Frame::Kind::kBadFraming, {}, "a header block without Content-Length"};
  if (length > kLargestMessage) {
    // Read past the body in pieces, keeping none of it.
    char piece[4096];
    size_t left = length;
    while (left > 0 && in_) {
      in_.read(piece, static_cast<std::streamsize>(std::min(left, sizeof piece)));
      left -= static_cast<size_t>(in_.gcount());
    }
    if (left > 0) return {Frame::Kind::kEnd, {}, {}};
    return {Frame::Kind::kBadFraming, {},
            "a message of " + std::to_string(length) + " bytes, more than the " + std::to_string(kLargestMessage) +
                " bytes read"};
  }
  Frame f{Frame::Kind::kMessage, std::string(length, '\0'), {}};
  in_.read(f.body.data(), static_cast<std::streamsize>(length));
  if (static_cast<size_t>(in_.gcount()) != length) return {Frame::Kind::kEnd, {}, {}};
  return f;
}

std::string framed(std::string_view body) {
  std::string out = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  out += body;
  return out;
}

}  // namespace scenario::tool::lsp
