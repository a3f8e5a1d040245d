// Where the three files of one compiled scenario are, for the commands that
// read a whole set (decompile, diff): in a directory, the scenario file
// ROUTE_TRAIN.sim (the only one, or the one the names choose), the track
// file with the same name and ".dat", and the line profile file
// ROUTE_linea.dat when it is there; or the files named one by one.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace scenario::tool {

struct SetPaths {
  std::filesystem::path scenario;
  std::filesystem::path track;
  std::optional<std::filesystem::path> profile;
  std::string route;  // from the scenario file's name, ROUTE_TRAIN.sim
  std::string train;
};

// The set, or a usage problem (no scenario file, several and no names to
// choose, a file that is no kind of the set).
struct FoundSet {
  std::optional<SetPaths> paths;
  std::string problem;
};

// The set in dir: ROUTE_TRAIN.sim chosen by the names when given (either
// may be left out when only one file fits), else the only ".sim" there.
[[nodiscard]] FoundSet set_in_directory(const std::filesystem::path& dir, const std::optional<std::string>& route,
                                        const std::optional<std::string>& train);

// The set of named files: each told by its name (".sim", "_linea.dat",
// ".dat"); a missing scenario or track file is the one beside the other.
// The line profile file is taken only when named.
[[nodiscard]] FoundSet set_of_files(const std::vector<std::string>& files);

}  // namespace scenario::tool
