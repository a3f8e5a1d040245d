// The names of the files that belong beside a compiled track file
// "ROUTE_TRAIN.dat": its scenario file "ROUTE_TRAIN.sim" and the line profile
// file "ROUTE_linea.dat". They come from the track file's own name only,
// read by the convention of compiler/file_names (capitals and small letters
// alike), never from what a file holds, so no file's contents can send the
// tool to read a file in another directory.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "compiler/file_names.h"

namespace scenario {

// The file of this role with this stem in dir, capitals and small letters
// alike: the one named as the convention writes it when it is there, else
// one whose name reads so ("X_1.SIM"), else the name as the convention
// writes it, which is not there.
[[nodiscard]] std::filesystem::path file_in(const std::filesystem::path& dir, FileRole role, const std::string& stem);

// The scenario file of the same stem, in the same directory.
[[nodiscard]] std::filesystem::path scenario_file_beside(const std::filesystem::path& track);

// The track file of the same stem, in the same directory.
[[nodiscard]] std::filesystem::path track_file_beside(const std::filesystem::path& scenario);

// "ROUTE_linea.dat" in the same directory, ROUTE being the track file's stem
// up to its last "_"; empty when the stem has no "_" or nothing before it.
[[nodiscard]] std::optional<std::filesystem::path> profile_file_beside(const std::filesystem::path& track);

}  // namespace scenario
