// The includes of a source file, each with its line, for the architecture
// tests: the quoted ones lead to the rooms' headers, those in angle brackets
// to the system's and the outside libraries'.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace scenario::testing {

struct IncludeLine {
  int line = 0;
  std::string path;  // as written between the quotes
};

// The includes of a file written between open and close: '"' '"' for the
// quoted ones, '<' '>' for those of the system and the libraries.
inline std::vector<IncludeLine> includes_between(const std::filesystem::path& file, char open, char close) {
  std::ifstream in(file, std::ios::binary);
  std::vector<IncludeLine> found;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') continue;
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) continue;
    at = line.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos || line[at] != open) continue;
    const size_t end = line.find(close, at + 1);
    if (end == std::string::npos) continue;
    found.push_back({number, line.substr(at + 1, end - at - 1)});
  }
  return found;
}

inline std::vector<IncludeLine> quoted_includes(const std::filesystem::path& file) {
  return includes_between(file, '"', '"');
}

inline std::vector<IncludeLine> angle_includes(const std::filesystem::path& file) {
  return includes_between(file, '<', '>');
}

}  // namespace scenario::testing
