// The direction of the code: a room includes its own headers and those of
// the rooms its row of the table in docs/architecture.md names, nothing
// else, and every room its row names; its CMake library links exactly
// those rooms, PUBLIC only the ones its own headers include. Every quoted
// include of every source file of the program and the tool is held against
// that table, and every arrow pointing the wrong way is named with its file
// and line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/architecture/cmake_links.h"
#include "tests/architecture/include_lines.h"
#include "tests/architecture/room_table.h"
#include "tests/architecture/source_tree.h"

namespace scenario::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kSourceRoot = SCENARIO_SOURCE_DIR;
const std::string kPage = SCENARIO_ARCHITECTURE_PAGE;

std::string joined(const std::vector<std::string>& lines) { return joined_lines(lines); }

RoomTable read_table() {
  RoomTable t = read_room_table(kPage);
  EXPECT_TRUE(t.problems.empty()) << kPage << ", table of rooms:" << joined(t.problems);
  EXPECT_FALSE(t.rooms.empty()) << kPage << " has no table under the heading \"Rooms\"";
  return t;
}

// An include of one room's header by another room's file.
struct Arrow {
  std::string from_room, to_room;
  std::string at;  // "file:line"
  bool from_header = false;
};

// Every include between rooms, and the problems of includes that lead to
// no room or come from a file in none.
struct Arrows {
  std::vector<Arrow> arrows;
  std::vector<std::string> problems;
};

Arrows arrows_between_rooms(const RoomTable& table) {
  Arrows out;
  for (const std::string& file : room_source_files(kSourceRoot)) {
    const Room* room = room_of(table.rooms, file);
    if (room == nullptr) {
      out.problems.push_back(file + ": in no room of the table");
      continue;
    }
    for (const IncludeLine& inc : quoted_includes(kSourceRoot / file)) {
      const std::string target = included_path(kSourceRoot, file, inc.path);
      if (!in_room_trees(target)) continue;  // generated headers of the build
      const std::string at = file + ":" + std::to_string(inc.line);
      const Room* to = room_of(table.rooms, target);
      if (to == nullptr)
        out.problems.push_back(at + ": #include \"" + inc.path + "\": names no room of the table");
      else if (to != room)
        out.arrows.push_back({room->name, to->name, at + ": #include \"" + inc.path + "\"", is_header_file(file)});
    }
  }
  return out;
}

bool names(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

TEST(Layering, EveryIncludeFollowsTheDeclaredDirection) {
  const RoomTable table = read_table();
  const Arrows found = arrows_between_rooms(table);
  std::vector<std::string> wrong = found.problems;
  for (const Arrow& a : found.arrows) {
    const auto row = std::find_if(table.rooms.begin(), table.rooms.end(), [&](const Room& r) { return r.name == a.from_room; });
    if (!names(row->may_include, a.to_room)) wrong.push_back(a.at + ": " + a.from_room + " may not include " + a.to_room);
  }
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " include(s) against the direction the table of rooms in " << kPage
                             << " declares:" << joined(wrong);
}

// The table says what is: a room its row names is one the room's files
// include. An edge left in the table after its last include went would let
// the next include in unseen.
TEST(Layering, EveryRoomARowNamesIsIncludedByItsRoom) {
  const RoomTable table = read_table();
  std::set<std::pair<std::string, std::string>> used;
  for (const Arrow& a : arrows_between_rooms(table).arrows) used.insert({a.from_room, a.to_room});
  std::vector<std::string> unused;
  for (const Room& r : table.rooms)
    for (const std::string& m : r.may_include)
      if (used.count({r.name, m}) == 0) unused.push_back(r.name + " names " + m + ", and none of its files includes it");
  EXPECT_TRUE(unused.empty()) << kPage << ", table of rooms:" << joined(unused);
}

// The build holds the direction too: a room's library links the libraries
// of the rooms its row names and no other room's (each room's headers are
// found only through its library, cmake/Rooms.cmake), PUBLIC exactly those
// its own headers include, so that a room including its headers finds
// theirs, and PRIVATE the rest.
TEST(Layering, EachRoomLinksTheRoomsOfItsRowAndNoOther) {
  const RoomTable table = read_table();
  std::map<std::string, CmakeTargets> targets;    // by room
  std::map<std::string, std::string> room_of_lib;  // a room's library, by its name
  for (const Room& r : table.rooms) {
    const fs::path lists = kSourceRoot / r.name / "CMakeLists.txt";
    ASSERT_TRUE(fs::is_regular_file(lists)) << r.name << " has no CMakeLists.txt";
    targets[r.name] = read_cmake_targets(lists);
    ASSERT_FALSE(targets[r.name].defined.empty()) << lists << " defines no library";
    room_of_lib[targets[r.name].defined.front()] = r.name;
  }
  std::map<std::pair<std::string, std::string>, std::string> by_header;  // (room, room) -> a header's include
  for (const Arrow& a : arrows_between_rooms(table).arrows)
    if (a.from_header) by_header.emplace(std::make_pair(a.from_room, a.to_room), a.at);

  std::vector<std::string> wrong;
  for (const Room& r : table.rooms) {
    const CmakeTargets& t = targets[r.name];
    const std::string& library = t.defined.front();
    std::set<std::string> linked;
    for (const CmakeLink& l : t.links) {
      const auto to = room_of_lib.find(l.item);
      if (!names(t.defined, l.target) || to == room_of_lib.end() || to->second == r.name) continue;
      linked.insert(to->second);
      if (!names(r.may_include, to->second))
        wrong.push_back(r.name + ": " + l.target + " links " + l.item + ", of " + to->second + ", which its row does not name");
      if (l.target != library) continue;  // a program of the room links as it needs
      const auto header = by_header.find({r.name, to->second});
      if (header != by_header.end() && l.visibility != "PUBLIC")
        wrong.push_back(r.name + ": " + library + " links " + l.item + " " + l.visibility + ", but " + header->second +
                        " is a header's: PUBLIC");
      if (header == by_header.end() && l.visibility != "PRIVATE")
        wrong.push_back(r.name + ": " + library + " links " + l.item + " " + l.visibility +
                        ", but no header of the room includes " + to->second + ": PRIVATE");
    }
    for (const std::string& m : r.may_include)
      if (linked.count(m) == 0) wrong.push_back(r.name + ": its row names " + m + ", and " + library + " does not link it");
  }
  EXPECT_TRUE(wrong.empty()) << "the rooms' CMakeLists.txt against the table of rooms in " << kPage << ":"
                             << joined(wrong);
}

// The table itself runs one way: a room may name only rooms of the rows
// above its own, so no two rooms can include each other.
TEST(Layering, ARoomMayIncludeOnlyRoomsAboveItInTheTable) {
  const RoomTable table = read_table();
  std::vector<std::string> wrong;
  std::set<std::string> above;
  for (const Room& r : table.rooms) {
    if (above.count(r.name) != 0) wrong.push_back(r.name + ": a second row");
    for (const std::string& m : r.may_include) {
      if (above.count(m) == 0) wrong.push_back(r.name + " may include " + m + ", which is no room above it");
    }
    above.insert(r.name);
  }
  EXPECT_TRUE(wrong.empty()) << kPage << ":" << joined(wrong);
}

TEST(Layering, EveryFolderOfTheToolIsARoomAndEveryRoomAFolder) {
  const RoomTable table = read_table();
  std::set<std::string> folders;
  for (const auto& e : fs::directory_iterator(kSourceRoot / "tools"))
    if (e.is_directory()) folders.insert("tools/" + e.path().filename().string());
  std::vector<std::string> wrong;
  for (const std::string& f : folders) {
    const bool row = std::any_of(table.rooms.begin(), table.rooms.end(), [&](const Room& r) { return r.name == f; });
    if (!row) wrong.push_back(f + "/ has no row in the table");
  }
  for (const Room& r : table.rooms) {
    if (!fs::is_directory(kSourceRoot / r.name)) wrong.push_back(r.name + ": a row with no folder");
  }
  EXPECT_TRUE(wrong.empty()) << kPage << ":" << joined(wrong);
}

TEST(Layering, ThePublicHeadersOfEachRoomAreInIt) {
  const RoomTable table = read_table();
  std::vector<std::string> wrong;
  for (const Room& r : table.rooms) {
    if (r.public_headers.empty()) wrong.push_back(r.name + ": no public header named");
    for (const std::string& h : r.public_headers) {
      if (!fs::is_regular_file(kSourceRoot / h)) wrong.push_back(r.name + ": " + h + " does not exist");
      else if (room_of(table.rooms, h) != &r) wrong.push_back(r.name + ": " + h + " lies in another room");
    }
  }
  EXPECT_TRUE(wrong.empty()) << kPage << ":" << joined(wrong);
}

}  // namespace
}  // namespace scenario::testing
