/*
 * Finds the paths of one compiled scenario's files, either by scanning a directory or by sorting
 * files named one by one. Both ways tell a file's kind from the role read_file_name gives its
 * name, and both build the set with around_scenario. That function takes the track file beside the
 * scenario file, the profile file beside the track only when asked for and present, and the route
 * and train from the scenario's name. A failure comes back as text in problem, with paths left
 * empty.
 */
#include "tools/files/scenario_diff_files.h"

#include <system_error>

#include "compiler/file_names.h"
#include "tools/diagnostics/diagnostics.h"
#include "io/sibling_names.h"

namespace scenario::tool {

namespace fs = std::filesystem;

namespace {

FileRole role_of(const fs::path& p) { return read_file_name(p.filename().string()).role; }

std::string quoted_path(const fs::path& p) {
  std::string q(1, '"');
  q += shown_text(p.string(), ShownAs::kCommandLine);
  q += '"';
  return q;
}

// Route and train from "ROUTE_TRAIN.sim", split at the last "_".
void names_from(SetPaths& s) {
  const FileNameRead read = read_file_name(s.scenario.filename().string());
  s.route = read.route;
  // When the name yields no route, train is cleared too, so both names are empty together.
  s.train = read.route.empty() ? std::string() : read.train;
}

SetPaths around_scenario(const fs::path& sim, bool with_profile) {
  SetPaths s;
  s.scenario = sim;
  s.track = track_file_beside(sim);
  if (with_profile) {
    std::error_code ec;
    // The error_code overload does not throw: a profile that cannot be checked counts as absent.
    if (auto p = profile_file_beside(s.track); p && fs::is_regular_file(*p, ec)) s.profile = *p;
  }
  names_from(s);
  return s;
}

}  // namespace

FoundSet set_in_directory(const fs::path& dir, const std::optional<std::string>& route,
                          const std::optional<std::string>& train) {
  FoundSet out;
  std::error_code ec;
  std::vector<fs::path> found;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (role_of(p) != FileRole::kScenarioFile || !it->is_regular_file(ec)) continue;
    SetPaths s;
    s.scenario = p;
    names_from(s);
    // A name given must match, and a name left out matches anything. With only --route given and
    // two trains there, both files are found and the problem below asks for a choice.
    if ((route && s.route != *route) || (train && s.train != *train)) continue;
    found.push_back(p);
  }
  if (ec) {
    out.problem = "cannot read the directory " + quoted_path(dir) + ": " + ec.message();
    return out;
  }
  if (found.size() != 1) {
    out.problem = found.empty() ? "no scenario file (.sim) in " + quoted_path(dir)
                                : std::to_string(found.size()) + " scenario files in " + quoted_path(dir) +
                                      ": choose one with --route and --train";
    return out;
  }
  // Only the directory form looks for a profile beside the set; set_of_files takes one only when
  // it is named.
  out.paths = around_scenario(found.front(), true);
  return out;
}

FoundSet set_of_files(const std::vector<std::string>& files) {
  FoundSet out;
  std::optional<fs::path> sim, dat, profile;
  for (const std::string& f : files) {
    const FileRole role = role_of(fs::path(f));
    std::optional<fs::path>* slot = role == FileRole::kLineProfile    ? &profile
                                    : role == FileRole::kScenarioFile ? &sim
                                    : role == FileRole::kTrackFile    ? &dat
                                                                      : nullptr;
    // An unknown kind, or a second file of a kind already taken, stops at once.
    if (slot == nullptr || slot->has_value()) {
      out.problem = slot == nullptr ? quoted_path(fs::path(f)) +
                                          " is no scenario (.sim), track (.dat) or line profile (_linea.dat) file"
                                    : quoted_path(fs::path(f)) + ": a second file of the same kind";
      return out;
    }
    *slot = fs::path(f);
  }
  if (!sim && !dat) {
    out.problem = "name a scenario file (.sim) or a track file (.dat)";
    return out;
  }
  // With only a track file named, the scenario file is the one beside it. The named track then
  // replaces the one around_scenario put beside, and the profile is exactly what was named,
  // possibly nothing.
  SetPaths s = around_scenario(sim ? *sim : scenario_file_beside(*dat), false);
  if (dat) s.track = *dat;
  s.profile = profile;
  out.paths = std::move(s);
  return out;
}

}  // namespace scenario::tool
