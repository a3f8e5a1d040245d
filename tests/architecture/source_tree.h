// The source files of the program and the tool as the architecture tests
// read them: every file of the trees that belong to rooms, where a quoted
// include leads, and a file's text without its comments (a comment may name
// anything; only code counts).
#pragma once

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace scenario::testing {

// The folders whose every source file belongs to a room.
inline constexpr std::array<const char*, 6> kRoomTrees = {"compiler", "output", "scenario", "io", "app", "tools"};

inline bool is_source_file(const std::filesystem::path& p) {
  const std::string name = p.filename().string();
  for (const char* end : {".h", ".hpp", ".cpp", ".cc", ".cpp.in", ".h.in"}) {
    const std::string e = end;
    if (name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0) return true;
  }
  return false;
}

inline bool is_header_file(const std::string& path) {
  for (const std::string e : {".h", ".hpp", ".h.in"})
    if (path.size() > e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0) return true;
  return false;
}

inline bool in_room_trees(const std::string& path) {
  return std::any_of(kRoomTrees.begin(), kRoomTrees.end(),
                     [&](const char* t) { return path.rfind(std::string(t) + "/", 0) == 0; });
}

// Every source file under the trees, as paths from the source root with
// forward slashes, in name order.
inline std::vector<std::string> room_source_files(const std::filesystem::path& root) {
  std::vector<std::string> files;
  for (const char* tree : kRoomTrees) {
    for (const auto& e : std::filesystem::recursive_directory_iterator(root / tree)) {
      if (e.is_regular_file() && is_source_file(e.path()))
        files.push_back(e.path().lexically_relative(root).generic_string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Where an include leads, from the source root: beside the including file
// when such a file is there, otherwise from the root (as the rooms' include
// directories resolve it).
inline std::string included_path(const std::filesystem::path& root, const std::string& from,
                                 const std::string& written) {
  const std::filesystem::path beside = std::filesystem::path(from).parent_path() / written;
  if (std::filesystem::exists(root / beside)) return beside.lexically_normal().generic_string();
  return std::filesystem::path(written).lexically_normal().generic_string();
}

inline bool is_identifier_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The code of a file, line by line: its comments ("//" to the end of the
// line, "/* … */") left out and its string and character literals emptied
// ("" and ''), raw strings too. Line numbers stay those of the file.
inline std::vector<std::string> code_lines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> lines(1);
  enum class In { kCode, kLineComment, kBlockComment, kString, kChar } state = In::kCode;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (c == '\n') {
      lines.emplace_back();
      if (state == In::kLineComment) state = In::kCode;
      continue;
    }
    switch (state) {
      case In::kCode:
        if (c == '/' && next == '/') {
          state = In::kLineComment;
          continue;
        }
        if (c == '/' && next == '*') {
          state = In::kBlockComment;
          ++i;
          continue;
        }
        if (c == '"' && i > 0 && text[i - 1] == 'R' && (i < 2 || !is_identifier_char(text[i - 2]) ||
                                                          text[i - 2] == '8' || text[i - 2] == 'u' ||
                                                          text[i - 2] == 'U' || text[i - 2] == 'L')) {
          // A raw string: R"delimiter( … )delimiter", emptied as any other.
          const size_t open = text.find('(', i);
          const std::string close = open == std::string::npos ? "" : ")" + text.substr(i + 1, open - i - 1) + "\"";
          const size_t end = close.empty() ? std::string::npos : text.find(close, open);
          const size_t stop = end == std::string::npos ? text.size() : end + close.size();
          lines.back() += "\"\"";
          for (; i < stop; ++i)
            if (text[i] == '\n') lines.emplace_back();
          --i;
          continue;
        }
        if (c == '"') state = In::kString;
        if (c == '\'' && !(i > 0 && is_identifier_char(text[i - 1]))) state = In::kChar;  // 1'000 is a number
        lines.back() += c;
        break;
      case In::kString:
      case In::kChar:
        if (c == '\\' && next != '\n') {
          ++i;
        } else if ((state == In::kString && c == '"') || (state == In::kChar && c == '\'')) {
          lines.back() += c;
          state = In::kCode;
        }
        break;
      case In::kBlockComment:
        if (c == '*' && next == '/') {
          state = In::kCode;
          ++i;
        }
        break;
      case In::kLineComment:
        break;
    }
  }
  return lines;
}

// The identifiers of a line of code_lines, each with the first character
// after it that is not a space ('\0' at the end of the line).
struct Identifier {
  std::string name;
  char then = '\0';
};
inline std::vector<Identifier> identifiers_in(const std::string& line) {
  std::vector<Identifier> found;
  for (size_t i = 0; i < line.size();) {
    if (line[i] >= '0' && line[i] <= '9') {  // a number, with its suffix
      while (i < line.size() && (is_identifier_char(line[i]) || line[i] == '.' || line[i] == '\'')) ++i;
    } else if (is_identifier_char(line[i])) {
      size_t end = i;
      while (end < line.size() && is_identifier_char(line[end])) ++end;
      const size_t after = line.find_first_not_of(" \t", end);
      found.push_back({line.substr(i, end - i), after == std::string::npos ? '\0' : line[after]});
      i = end;
    } else {
      ++i;
    }
  }
  return found;
}

inline std::string joined_lines(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += "\n  " + l;
  return all;
}

}  // namespace scenario::testing
