// The names of every file a run reads or writes, built from the route name
// and the train number, and read back: what a file is by its name. All of
// them live in one directory. Windows, where the files are used, does not
// tell capitals from small letters in file names, so the reading does not
// either: "X_1.SIM" and "X_1.sim" are both the scenario file of route X,
// train 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace scenario {

struct FileNames {
  std::string line_source;      // route + "_linea.txt"
  std::string train_source;     // route + "_" + train + "-.txt"
  std::string timetable_sheet;  // route + "_" + train + "_scheda_treno.txt"
  std::string slowdown_order;   // route + "_" + train + "_rallentamenti.txt"
  std::string notes;            // route + "_" + train + "_note.txt"
  std::string line_profile;     // route + "_linea.dat"
  std::string scenario_file;    // route + "_" + train + ".sim"
  std::string track_file;       // route + "_" + train + ".dat"
};

FileNames file_names(const std::string& route_name, const std::string& train_number);

// What a file is by its name.
enum class FileRole : uint8_t {
  kOther,
  kLineSource,
  kTrainSource,
  kTimetableSheet,
  kSlowdownOrder,
  kNotes,
  kLineProfile,
  kScenarioFile,
  kTrackFile,
};

// The ending file_names gives a file of this role ("_linea.txt", "-.txt",
// ".sim", ...); empty for kOther.
[[nodiscard]] std::string_view file_ending(FileRole role);

// A file name read by the convention: its role, told by its ending in any
// mix of capitals; the stem before that ending, as written; and the names
// in the stem: the route (the whole stem of a line source or line profile,
// else the stem up to its last "_", when something comes before it) and the
// train number (what follows that "_"; empty for the files of the line).
// A name of no role keeps its stem up to its last ".". Only the file name
// is read: give it without its directory.
struct FileNameRead {
  FileRole role = FileRole::kOther;
  std::string stem;
  std::string route;
  std::string train;
};
[[nodiscard]] FileNameRead read_file_name(std::string_view file_name);

// A name with its capitals made small letters (ASCII only), as Windows
// compares file names.
[[nodiscard]] std::string folded_name(std::string_view name);

// True when Windows takes the two names for one file.
[[nodiscard]] bool same_file_name(std::string_view a, std::string_view b);

}  // namespace scenario
