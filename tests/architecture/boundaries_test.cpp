// What stays at the edge of the tool. An outside library is used only in
// the rooms its row of the table "Outside libraries" in docs/architecture.md
// names (JSON only where the tool speaks to the outside), and every room a
// row names uses it. Only the command line decides how the process ends:
// below tools/cli nothing names an exit status or ends the process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/architecture/include_lines.h"
#include "tests/architecture/room_table.h"
#include "tests/architecture/source_tree.h"
#include "tests/markdown_tables.h"

namespace scenario::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kSourceRoot = SCENARIO_SOURCE_DIR;
const std::string kPage = SCENARIO_ARCHITECTURE_PAGE;

struct OutsideLibrary {
  std::string name;
  std::vector<std::string> headers;  // the folders of its headers: "nlohmann"
  std::vector<std::string> rooms;
};

// The rows under the heading "Outside libraries": library | headers | rooms.
std::vector<OutsideLibrary> read_libraries(std::vector<std::string>& problems) {
  std::vector<OutsideLibrary> libraries;
  for (const auto& cells : markdown_rows_under(kPage, "Outside libraries")) {
    if (!cells.empty() && cells[0] == "library") continue;  // the header row
    if (cells.size() != 3 || names_in_cell(cells[1]).empty() || names_in_cell(cells[2]).empty()) {
      problems.push_back("a row that is not library | headers | rooms: " + (cells.empty() ? "" : cells[0]));
      continue;
    }
    libraries.push_back({cells[0], names_in_cell(cells[1]), names_in_cell(cells[2])});
  }
  return libraries;
}

TEST(OutsideLibraries, EachIsUsedInTheRoomsItsRowNamesAndNoOther) {
  const RoomTable table = read_room_table(kPage);
  std::vector<std::string> wrong = table.problems;
  const std::vector<OutsideLibrary> libraries = read_libraries(wrong);
  ASSERT_FALSE(libraries.empty()) << kPage << " has no table under the heading \"Outside libraries\"";
  for (const OutsideLibrary& lib : libraries)
    for (const std::string& r : lib.rooms)
      if (std::none_of(table.rooms.begin(), table.rooms.end(), [&](const Room& room) { return room.name == r; }))
        wrong.push_back(lib.name + ": " + r + " is no room of the table of rooms");

  std::set<std::pair<std::string, std::string>> used;  // (library, room)
  for (const std::string& file : room_source_files(kSourceRoot)) {
    const Room* room = room_of(table.rooms, file);
    if (room == nullptr) continue;  // the layering test names it
    for (const IncludeLine& inc : angle_includes(kSourceRoot / file)) {
      for (const OutsideLibrary& lib : libraries) {
        const bool of_it = std::any_of(lib.headers.begin(), lib.headers.end(),
                                       [&](const std::string& h) { return inc.path.rfind(h + "/", 0) == 0; });
        if (!of_it) continue;
        used.insert({lib.name, room->name});
        if (std::find(lib.rooms.begin(), lib.rooms.end(), room->name) == lib.rooms.end())
          wrong.push_back(file + ":" + std::to_string(inc.line) + ": #include <" + inc.path + ">: " + lib.name +
                          " is not for " + room->name);
      }
    }
  }
  for (const OutsideLibrary& lib : libraries)
    for (const std::string& r : lib.rooms)
      if (used.count({lib.name, r}) == 0) wrong.push_back(lib.name + ": its row names " + r + ", which does not use it");
  EXPECT_TRUE(wrong.empty()) << kPage << ", table of outside libraries:" << joined_lines(wrong);
}

// What ends the process or names a status to end it with: a call of the
// process's ends, an identifier of an exit status.
std::string ends_the_process(const Identifier& id) {
  static const std::set<std::string> kEnds = {"exit", "_exit", "_Exit", "quick_exit", "ExitProcess", "TerminateProcess"};
  if (id.then == '(' && kEnds.count(id.name) != 0) return "ends the process (" + id.name + ")";
  std::string lower;
  for (char c : id.name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.find("exit_status") != std::string::npos || lower.find("exitstatus") != std::string::npos ||
      id.name.rfind("kExit", 0) == 0)
    return "names an exit status (" + id.name + ")";
  return {};
}

// The rooms that decide how their own program ends: the command line of
// the tool and the one-shot program.
bool decides_its_ending(const std::string& room) { return room == "tools/cli" || room == "app"; }

TEST(ExitStatus, OnlyTheCommandLineDecidesAnExitStatus) {
  const RoomTable table = read_room_table(kPage);
  ASSERT_TRUE(table.problems.empty()) << joined_lines(table.problems);
  std::vector<std::string> below;
  bool the_command_line_does = false;
  for (const std::string& file : room_source_files(kSourceRoot)) {
    const Room* room = room_of(table.rooms, file);
    if (room == nullptr) continue;  // the layering test names it
    const std::vector<std::string> lines = code_lines(kSourceRoot / file);
    for (size_t n = 0; n < lines.size(); ++n) {
      for (const Identifier& id : identifiers_in(lines[n])) {
        const std::string what = ends_the_process(id);
        if (what.empty()) continue;
        if (room->name == "tools/cli") the_command_line_does = true;
        if (!decides_its_ending(room->name)) below.push_back(file + ":" + std::to_string(n + 1) + ": " + what);
      }
    }
  }
  EXPECT_TRUE(the_command_line_does) << "tools/cli names no exit status: the test looks in the wrong place";
  EXPECT_TRUE(below.empty()) << "below the command line, a room decides how the process ends; it should give "
                                "tools/cli a fact to decide from:"
                             << joined_lines(below);
}

}  // namespace
}  // namespace scenario::testing
