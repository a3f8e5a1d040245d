#include "tools/lsp/lsp_uri.h"

namespace scenario::tool::lsp {

namespace {

// Gives the value of one hex digit in either case, or -1 so that a bad escape can be refused.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Either separator counts, so Windows and POSIX paths split alike; the result is npos when the
// path has none.
size_t last_separator(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  return slash;
}

}  // namespace

std::optional<std::string> path_of_uri(std::string_view uri) {
  constexpr std::string_view kScheme = "file://";
  if (uri.size() < kScheme.size()) return std::nullopt;
  for (size_t i = 0; i < kScheme.size(); ++i)
    if ((uri[i] | 0x20) != (kScheme[i] | 0x20) && uri[i] != kScheme[i]) return std::nullopt;
  std::string_view rest = uri.substr(kScheme.size());
  // "file://host/path": only the local host (empty or "localhost") is ours.
  const size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view host = rest.substr(0, slash);
  if (!host.empty() && host != "localhost") return std::nullopt;
  rest = rest.substr(slash);
  std::string path;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '?' || rest[i] == '#') break;
    if (rest[i] != '%') {
      path.push_back(rest[i]);
      continue;
    }
    // A '%' needs two more characters after it, so "%4" at the end fails the whole address.
    if (i + 2 >= rest.size()) return std::nullopt;
    const int hi = hex_digit(rest[i + 1]), lo = hex_digit(rest[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    path.push_back(static_cast<char>(hi * 16 + lo));
    i += 2;
  }
  // An empty result, or one holding a NUL byte decoded from "%00", gives no path.
  if (path.empty() || path.find('\0') != std::string::npos) return std::nullopt;
  // "/c:/Scenari" is the Windows path "c:/Scenari".
  if (path.size() >= 3 && path[0] == '/' && is_letter(path[1]) && path[2] == ':') path.erase(0, 1);
  return path;
}

std::string uri_of_path(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "file://";
  // A drive path gets a slash before its letter so that the drive is not read as the host.
  if (path.size() >= 2 && is_letter(path[0]) && path[1] == ':') out += '/';
  for (char c : path) {
    if (c == '\\') c = '/';
    // The byte is taken unsigned to index the hex table, so each UTF-8 byte above 0x7F becomes its
    // own escape, e.g. 0xC3 gives "%C3". ':' is not plain and becomes "%3A".
    const auto u = static_cast<unsigned char>(c);
    const bool plain = is_letter(c) || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~' ||
                       c == '/';
    if (plain) {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(kHex[u >> 4]);
      out.push_back(kHex[u & 15]);
    }
  }
  return out;
}

std::string file_name_of(std::string_view path) {
  const size_t s = last_separator(path);
  // With no separator, the whole path is the name.
  return std::string(s == std::string_view::npos ? path : path.substr(s + 1));
}

std::string directory_of(std::string_view path) {
  const size_t s = last_separator(path);
  return s == std::string_view::npos ? std::string() : std::string(path.substr(0, s));
}

}  // namespace scenario::tool::lsp
