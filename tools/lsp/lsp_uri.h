// Document addresses of the editor ("file:///home/a/Linea_linea.txt",
// "file:///c%3A/Scenari/Linea_linea.txt") and the file paths they name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace scenario::tool::lsp {

// The path of a "file:" address, percent-decoded; a Windows drive letter
// loses the slash before it. Empty for any other scheme or a malformed
// escape.
[[nodiscard]] std::optional<std::string> path_of_uri(std::string_view uri);

// The "file:" address of a path: every byte but the unreserved characters
// and "/" percent-encoded, backslashes turned into "/".
[[nodiscard]] std::string uri_of_path(std::string_view path);

// The last part of a path, after its last "/" (or "\" on Windows paths).
[[nodiscard]] std::string file_name_of(std::string_view path);
// Everything before the last part, without the separator.
[[nodiscard]] std::string directory_of(std::string_view path);

}  // namespace scenario::tool::lsp
