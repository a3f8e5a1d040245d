/*
 * Builds the eight file names of a route and train from one table of endings, and reads a name
 * back against the same table, folding ASCII capitals so that the ending matches in any case. When
 * reading, the first ending that matches wins, which is why "_linea.dat" must come before ".dat".
 * file_names and read_file_name agree because both use kEndings.
 */
#include "compiler/file_names.h"

#include <array>

namespace scenario {

namespace {

struct Ending {
  FileRole role;
  std::string_view ending;
  bool of_the_line;  // named after the route alone
};

// In the order a name is tried: "_linea.dat" before ".dat".
constexpr std::array<Ending, 8> kEndings{{
    {FileRole::kLineSource, "_linea.txt", true},
    {FileRole::kTrainSource, "-.txt", false},
    {FileRole::kTimetableSheet, "_scheda_treno.txt", false},
    {FileRole::kSlowdownOrder, "_rallentamenti.txt", false},
    {FileRole::kNotes, "_note.txt", false},
    {FileRole::kLineProfile, "_linea.dat", true},
    {FileRole::kScenarioFile, ".sim", false},
    {FileRole::kTrackFile, ".dat", false},
}};

// Only ASCII A to Z are folded; every other byte, those above 127 included, is left unchanged.
char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only s is folded, so every ending in kEndings must be written in small letters.
bool ends_with_folded(std::string_view s, std::string_view ending) {
  if (s.size() < ending.size()) return false;
  const std::string_view tail = s.substr(s.size() - ending.size());
  for (size_t i = 0; i < ending.size(); ++i)
    if (folded(tail[i]) != ending[i]) return false;
  return true;
}

}  // namespace

std::string_view file_ending(FileRole role) {
  for (const Ending& e : kEndings)
    if (e.role == role) return e.ending;
  return {};
}

FileNames file_names(const std::string& route, const std::string& train) {
  const std::string both = route + "_" + train;
  auto named = [&](FileRole role) {
    // Files of the line are named by the route alone, the others by route_train: route "X" and
    // train "1" give "X_linea.txt" and "X_1.sim".
    std::string name = role == FileRole::kLineSource || role == FileRole::kLineProfile ? route : both;
    name += file_ending(role);
    return name;
  };
  // The order must follow the members of FileNames.
  return FileNames{
      named(FileRole::kLineSource),     named(FileRole::kTrainSource), named(FileRole::kTimetableSheet),
      named(FileRole::kSlowdownOrder),  named(FileRole::kNotes),       named(FileRole::kLineProfile),
      named(FileRole::kScenarioFile),   named(FileRole::kTrackFile),
  };
}

FileNameRead read_file_name(std::string_view name) {
  FileNameRead out;
  for (const Ending& e : kEndings) {
    if (!ends_with_folded(name, e.ending)) continue;
    out.role = e.role;
    // The stem keeps the name's own capitals; only the ending match ignores them.
    out.stem = std::string(name.substr(0, name.size() - e.ending.size()));
    if (e.of_the_line) {
      out.route = out.stem;
    } else if (const size_t cut = out.stem.rfind('_'); cut != std::string::npos && cut > 0) {
      out.route = out.stem.substr(0, cut);
      out.train = out.stem.substr(cut + 1);
    }
    return out;
  }
  // A leading dot, as in ".x", is not taken as an extension, so the whole name is kept as the
  // stem.
  const size_t dot = name.rfind('.');
  out.stem = std::string(dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot));
  return out;
}

std::string folded_name(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = folded(c);
  return out;
}

bool same_file_name(std::string_view a, std::string_view b) { return folded_name(a) == folded_name(b); }

}  // namespace scenario
