// The quoted includes of a source file, each with its line, for the
// layering test. Angle-bracket includes are the system's and the libraries'
// and are not looked at.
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

inline std::vector<IncludeLine> quoted_includes(const std::filesystem::path& file) {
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
    if (at == std::string::npos || line[at] != '"') continue;
    const size_t end = line.find('"', at + 1);
    if (end == std::string::npos) continue;
    found.push_back({number, line.substr(at + 1, end - at - 1)});
  }
  return found;
}

}  // namespace scenario::testing
