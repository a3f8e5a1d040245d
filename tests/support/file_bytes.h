// A file's bytes for a test: read whole, written whole (binary, no line-end
// translation), and texts laid out as the sources are, with CR LF after
// every line.
#pragma once

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "io/disk_sources.h"

namespace scenario::testing {

// The bytes of a file; empty when it cannot be read.
inline std::string read_bytes(const std::filesystem::path& p) { return read_whole_file(p).value_or(std::string()); }

// Replaces the file's content with the bytes (creating it when missing).
inline void write_bytes(const std::filesystem::path& p, std::string_view bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The lines joined with CR LF after each.
template <typename Lines>
std::string crlf_text(const Lines& lines) {
  std::string s;
  for (std::string_view l : lines) {
    s += l;
    s += "\r\n";
  }
  return s;
}
inline std::string crlf_text(std::initializer_list<std::string_view> lines) {
  return crlf_text<std::initializer_list<std::string_view>>(lines);
}

// The lines of a text whose every line ends in CR LF, without their ends.
inline std::vector<std::string> crlf_lines(const std::string& bytes) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < bytes.size()) {
    const size_t end = bytes.find("\r\n", start);
    out.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

}  // namespace scenario::testing
