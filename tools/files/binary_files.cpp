#include "tools/files/binary_files.h"

#include <filesystem>

#include "compiler/file_names.h"
#include "compiler/route_model.h"
#include "io/file_limits.h"
#include "io/sibling_names.h"
#include "output/binary_layouts.h"
#include "output/decoders.h"
#include "tools/files/file_checks.h"

namespace scenario::tool {

namespace {

// What a file is by its name, by the convention the compile names it with.
FileRole role_of(const std::string& path) {
  return read_file_name(std::filesystem::path(path).filename().string()).role;
}

template <class T>
DecodedFile as_file(Decoded<T> d, std::string note = {}) {
  DecodedFile out;
  out.file = BinaryFile{std::move(*d.value), std::move(note)};
  return out;
}

DecodedFile refused(const std::string& path, const std::string& kind, const std::string& reason) {
  DecodedFile out;
  out.error = path + " is not a valid " + kind + ": " + reason;
  return out;
}

// The sizes a file of each kind can have, from the layouts: the track file
// of a route of at least 1 m holds a whole number of cells, at least those
// of that route's grid; a scenario file at least its 87 records with empty
// texts; a line profile file at least the plan of that route, each element
// a bare type code. A file that cannot have its kind's size is not decoded
// as that kind. The largest sizes are refused before the file is read.
constexpr int32_t kShortestRoute = 1;

std::optional<std::string> track_size_problem(size_t size) {
  // A size that is no whole number of cells is the decoder's to name: the
  // last cell is cut short.
  const size_t fewest_cells = static_cast<size_t>(grid_end_for(kShortestRoute)) + 1;
  const size_t cells = size / layout::kTrackCellBytes;
  if (size % layout::kTrackCellBytes == 0 && cells < fewest_cells)
    return "its " + std::to_string(size) + " bytes hold " + std::to_string(cells) +
           " cells; the track of the shortest route has " + std::to_string(fewest_cells);
  return std::nullopt;
}

std::optional<std::string> scenario_size_problem(size_t size) {
  const size_t least = static_cast<size_t>(kScenarioRecords) * layout::kRecordFixedBytes;
  if (size < least)
    return "its size, " + std::to_string(size) + " bytes, is less than the " + std::to_string(least) + " bytes of " +
           std::to_string(kScenarioRecords) + " records with empty texts";
  return std::nullopt;
}

// The points on each axis of the plan of the shortest route.
constexpr size_t fewest_plan_points() { return static_cast<size_t>(kShortestRoute) + kGridMargin + 1; }

std::optional<std::string> profile_size_problem(size_t size) {
  const size_t least = 2 * fewest_plan_points() * layout::profile_element_bytes(ProfileType::kEmpty);
  if (size < least)
    return "its size, " + std::to_string(size) + " bytes, is less than the " + std::to_string(least) +
           " bytes of the plan of the shortest route (" + std::to_string(fewest_plan_points()) +
           " elements on each axis)";
  return std::nullopt;
}

// The decoders with the size of the kind checked first; a plan with fewer
// points than the shortest route's is refused too.
Decoded<TrackGrid> track_of(std::string_view bytes) {
  if (auto problem = track_size_problem(bytes.size())) return Decoded<TrackGrid>{std::nullopt, *problem};
  return decode_track_file(bytes);
}

Decoded<ScenarioTable> scenario_of(std::string_view bytes) {
  if (auto problem = scenario_size_problem(bytes.size())) return Decoded<ScenarioTable>{std::nullopt, *problem};
  return decode_scenario_file(bytes);
}

Decoded<LineProfile> profile_of(std::string_view bytes) {
  if (auto problem = profile_size_problem(bytes.size())) return Decoded<LineProfile>{std::nullopt, *problem};
  auto p = decode_profile_file(bytes);
  if (p && static_cast<size_t>(p.value->last()) + 1 < fewest_plan_points())
    return Decoded<LineProfile>{std::nullopt, "its plan has " + std::to_string(p.value->last() + 1) +
                                                  " points on each axis; the plan of the shortest route has " +
                                                  std::to_string(fewest_plan_points())};
  return p;
}

// The decoders a kind is read with.
struct Decoders {
  Decoded<ScenarioTable> (*scenario)(std::string_view);
  Decoded<TrackGrid> (*track)(std::string_view);
  Decoded<LineProfile> (*profile)(std::string_view);
};

DecodedFile decode_with(const Decoders& decode, const std::string& path, std::string_view bytes) {
  const FileRole role = role_of(path);
  if (role == FileRole::kScenarioFile) {
    auto s = decode.scenario(bytes);
    if (!s) return refused(path, "scenario file", s.error);
    return as_file(std::move(s));
  }
  if (role == FileRole::kLineProfile) {
    auto p = decode.profile(bytes);
    if (p) return as_file(std::move(p));
    if (auto t = decode.track(bytes))
      return as_file(std::move(t), "named like a line profile file, but it holds track cells");
    return refused(path, "line profile file", p.error);
  }
  if (role == FileRole::kTrackFile) {
    auto t = decode.track(bytes);
    if (t) return as_file(std::move(t));
    if (auto p = decode.profile(bytes))
      return as_file(std::move(p), "named like a track file, but it holds a line profile");
    return refused(path, "track file", t.error);
  }
  // No telling name: the strictest structure that fits.
  if (auto s = decode.scenario(bytes)) return as_file(std::move(s), "told by its structure: a scenario file");
  if (auto p = decode.profile(bytes)) return as_file(std::move(p), "told by its structure: a line profile file");
  if (auto t = decode.track(bytes)) return as_file(std::move(t), "told by its structure: a track file");
  DecodedFile out;
  out.error = path +
              " is none of the scenario files: its name ends neither in .sim nor in .dat, and its bytes fit "
              "no scenario, track or line profile layout";
  return out;
}

}  // namespace

DecodedFile decode_binary_file(const std::string& path, std::string_view bytes) {
  return decode_with({decode_scenario_file, decode_track_file, decode_profile_file}, path, bytes);
}

DecodedFile decode_binary_file_of_fitting_size(const std::string& path, std::string_view bytes) {
  return decode_with({scenario_of, track_of, profile_of}, path, bytes);
}

FileBytes read_binary_file(const std::string& path) {
  const FileRole role = role_of(path);
  const SizeLimit limit = role == FileRole::kScenarioFile                                      ? scenario_file_limit()
                          : role == FileRole::kTrackFile || role == FileRole::kLineProfile ? dat_file_limit()
                                                                                             : any_binary_file_limit();
  return read_file_bytes(path, limit);
}

std::optional<ScenarioTable> scenario_beside(const std::string& track_path) {
  const FileBytes bytes = read_binary_file(scenario_file_beside(track_path).string());
  if (!bytes.bytes) return std::nullopt;
  auto d = decode_scenario_file(*bytes.bytes);
  if (!d) return std::nullopt;
  return std::move(*d.value);
}

}  // namespace scenario::tool
