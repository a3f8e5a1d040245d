#include "io/sibling_names.h"

#include <string>
#include <system_error>

namespace scenario {

namespace fs = std::filesystem;

namespace {

FileNameRead read_path(const fs::path& p) { return read_file_name(p.filename().string()); }

// The stem a compiled file shares with the others of its set: its name
// without ".sim" or ".dat" in any capitals; another name without its
// extension.
std::string set_stem(const fs::path& p) {
  FileNameRead read = read_path(p);
  if (read.role == FileRole::kTrackFile || read.role == FileRole::kScenarioFile) return std::move(read.stem);
  return p.stem().string();
}

}  // namespace

fs::path file_in(const fs::path& dir, FileRole role, const std::string& stem) {
  const fs::path written = dir / (stem + std::string(file_ending(role)));
  std::error_code ec;
  if (fs::is_regular_file(written, ec)) return written;
  std::optional<fs::path> found;
  for (fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end; !ec && it != end; it.increment(ec)) {
    const FileNameRead read = read_path(it->path());
    std::error_code kind;
    if (read.role != role || !same_file_name(read.stem, stem) || !it->is_regular_file(kind)) continue;
    // The first by name, so that the choice does not hang on the listing's order.
    const fs::path candidate = dir / it->path().filename();
    if (!found || candidate < *found) found = candidate;
  }
  return found.value_or(written);
}

fs::path scenario_file_beside(const fs::path& track) {
  return file_in(track.parent_path(), FileRole::kScenarioFile, set_stem(track));
}

fs::path track_file_beside(const fs::path& scenario) {
  return file_in(scenario.parent_path(), FileRole::kTrackFile, set_stem(scenario));
}

std::optional<fs::path> profile_file_beside(const fs::path& track) {
  const std::string stem = set_stem(track);
  const size_t cut = stem.rfind('_');
  if (cut == std::string::npos || cut == 0) return std::nullopt;
  return file_in(track.parent_path(), FileRole::kLineProfile, stem.substr(0, cut));
}

}  // namespace scenario
