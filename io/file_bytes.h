// A file the authoring tool reads, whole and within the limit of its kind
// (io/file_limits.h), or the words that say why it was not read. What the
// tool reads on disk, sources and compiled files alike, comes this way.
#pragma once

#include <optional>
#include <string>

#include "io/file_limits.h"

namespace scenario {

// The bytes of a file, or why it cannot be read ("… does not exist",
// "… is a directory", "… is a named pipe, not an ordinary file", "… is
// 8589934592 bytes, more than the 268435456 bytes that a source text may
// have", "… cannot be read: Permission denied"). A file over the limit is
// refused from its size, unread.
struct FileBytes {
  std::optional<std::string> bytes;
  std::string problem;
};
[[nodiscard]] FileBytes read_file_bytes(const std::string& path, const SizeLimit& limit);

}  // namespace scenario
