#include "io/file_bytes.h"

#include <filesystem>

#include "io/disk_sources.h"

namespace scenario {

FileBytes read_file_bytes(const std::string& path, const SizeLimit& limit) {
  namespace fs = std::filesystem;
  FileBytes out;
  std::error_code ec;
  // The usual cases by name first; what is opened is checked again.
  const auto status = fs::status(fs::path(path), ec);
  if (!fs::exists(status)) {
    out.problem = path + " does not exist";
  } else if (fs::is_directory(status)) {
    out.problem = path + " is a directory, not a source file";
  } else {
    WholeFile read = read_file_within(fs::path(path), limit.bytes);
    if (read.too_large)
      out.problem = path + " is " + std::to_string(read.size) + " bytes, more than the " + std::to_string(limit.bytes) +
                    " bytes " + limit.of_what;
    else if (!read.bytes)
      out.problem = path + " " + read.problem;
    out.bytes = std::move(read.bytes);
  }
  return out;
}

}  // namespace scenario
