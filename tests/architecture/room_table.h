// The table of rooms in docs/architecture.md, read as the layering test
// needs it: each room's folder, its public headers and the rooms whose
// headers it may include. The page is where people read the direction of
// the code, so the test takes the direction from there and nowhere else.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/markdown_tables.h"

namespace scenario::testing {

struct Room {
  std::string name;  // its folder from the source root: "compiler", "tools/cli"
  std::vector<std::string> public_headers;
  std::vector<std::string> may_include;  // the rooms it includes, by name; its own goes without saying
};

struct RoomTable {
  std::vector<Room> rooms;            // in page order, from the bottom up
  std::vector<std::string> problems;  // rows the test cannot read
};

// A cell's names: split at commas, each trimmed of spaces, backticks and a
// trailing slash. "nothing" and a dash stand for no name.
inline std::vector<std::string> names_in_cell(std::string_view cell) {
  std::vector<std::string> names;
  size_t from = 0;
  while (from <= cell.size()) {
    size_t to = cell.find(',', from);
    if (to == std::string_view::npos) to = cell.size();
    std::string name;
    for (char c : cell.substr(from, to - from))
      if (c != '`' && c != ' ') name += c;
    if (!name.empty() && name.back() == '/') name.pop_back();
    if (!name.empty() && name != "nothing" && name != "-" && name != "\xE2\x80\x94") names.push_back(name);
    from = to + 1;
  }
  return names;
}

// The rows under the heading "Rooms": room | job | public header(s) | includes.
inline RoomTable read_room_table(const std::string& page) {
  RoomTable table;
  for (const auto& cells : markdown_rows_under(page, "Rooms")) {
    if (!cells.empty() && cells[0] == "room") continue;  // the header row
    if (cells.size() != 4) {
      table.problems.push_back("a row of " + std::to_string(cells.size()) + " cells: " +
                               (cells.empty() ? std::string() : cells[0]));
      continue;
    }
    const auto name = names_in_cell(cells[0]);
    if (name.size() != 1) {
      table.problems.push_back("a row that names no single room: " + cells[0]);
      continue;
    }
    table.rooms.push_back({name[0], names_in_cell(cells[2]), names_in_cell(cells[3])});
  }
  return table;
}

// The room a path from the source root lies in: the room whose folder holds
// it, the deepest when folders nest; nullptr when no room holds it.
inline const Room* room_of(const std::vector<Room>& rooms, std::string_view path) {
  const Room* found = nullptr;
  for (const Room& r : rooms) {
    if (path.size() > r.name.size() && path.substr(0, r.name.size()) == r.name && path[r.name.size()] == '/' &&
        (found == nullptr || r.name.size() > found->name.size()))
      found = &r;
  }
  return found;
}

}  // namespace scenario::testing
