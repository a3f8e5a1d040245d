// What a room's CMakeLists.txt builds and links, as the layering test needs
// it: the targets the file defines (its library first) and every
// target_link_libraries of them, each item with the keyword before it.
// Only the plain commands these files use are read: a command is a name,
// "(", its arguments split at blanks, ")"; "#" starts a comment.
#pragma once

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace scenario::testing {

struct CmakeLink {
  std::string target;      // the target that links
  std::string item;        // what it links: a target or a library
  std::string visibility;  // PUBLIC, PRIVATE or INTERFACE; empty before any keyword
};

struct CmakeTargets {
  std::vector<std::string> defined;  // add_library and add_executable, in file order
  std::vector<CmakeLink> links;
};

// The commands of a CMake file, each as its name and arguments.
inline std::vector<std::vector<std::string>> cmake_commands(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string text;
  for (std::string line; std::getline(in, line);) {
    const size_t hash = line.find('#');
    text += (hash == std::string::npos ? line : line.substr(0, hash)) + "\n";
  }
  std::vector<std::vector<std::string>> commands;
  size_t at = 0;
  while (at < text.size()) {
    const size_t open = text.find('(', at);
    if (open == std::string::npos) break;
    size_t name_end = open;
    while (name_end > at && (text[name_end - 1] == ' ' || text[name_end - 1] == '\t')) --name_end;
    size_t name_start = name_end;
    while (name_start > at && (std::isalnum(static_cast<unsigned char>(text[name_start - 1])) ||
                               text[name_start - 1] == '_'))
      --name_start;
    // The matching ")": generator expressions and nested parentheses inside.
    int depth = 0;
    size_t close = open;
    for (; close < text.size(); ++close) {
      if (text[close] == '(') ++depth;
      if (text[close] == ')' && --depth == 0) break;
    }
    std::vector<std::string> command{text.substr(name_start, name_end - name_start)};
    std::string word;
    for (size_t i = open + 1; i < close && i < text.size(); ++i) {
      const char c = text[i];
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        if (!word.empty()) command.push_back(word);
        word.clear();
      } else {
        word += c;
      }
    }
    if (!word.empty()) command.push_back(word);
    commands.push_back(std::move(command));
    at = close + 1;
  }
  return commands;
}

inline CmakeTargets read_cmake_targets(const std::filesystem::path& file) {
  CmakeTargets t;
  for (const auto& command : cmake_commands(file)) {
    if (command.size() < 2) continue;
    if (command[0] == "add_library" || command[0] == "add_executable") t.defined.push_back(command[1]);
    if (command[0] != "target_link_libraries") continue;
    std::string visibility;
    for (size_t i = 2; i < command.size(); ++i) {
      const std::string& w = command[i];
      if (w == "PUBLIC" || w == "PRIVATE" || w == "INTERFACE")
        visibility = w;
      else
        t.links.push_back({command[1], w, visibility});
    }
  }
  return t;
}

}  // namespace scenario::testing
