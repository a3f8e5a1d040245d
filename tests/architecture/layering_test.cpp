// The direction of the code: a room may include its own headers and those
// of the rooms its row of the table in docs/architecture.md names, nothing
// else. Every quoted include of every source file of the program and the
// tool is held against that table, and every arrow pointing the wrong way
// is named with its file and line.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/architecture/include_lines.h"
#include "tests/architecture/room_table.h"

namespace scenario::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kSourceRoot = SCENARIO_SOURCE_DIR;
const std::string kPage = SCENARIO_ARCHITECTURE_PAGE;

// The folders whose every source file belongs to a room.
constexpr std::array<const char*, 6> kTrees = {"compiler", "output", "scenario", "io", "app", "tools"};

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += "\n  " + l;
  return all;
}

bool is_source(const fs::path& p) {
  const std::string name = p.filename().string();
  for (const char* end : {".h", ".hpp", ".cpp", ".cc", ".cpp.in", ".h.in"}) {
    const std::string e = end;
    if (name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0) return true;
  }
  return false;
}

bool in_trees(const std::string& path) {
  return std::any_of(kTrees.begin(), kTrees.end(), [&](const char* t) { return path.rfind(std::string(t) + "/", 0) == 0; });
}

// Every source file under the trees, as paths from the source root with
// forward slashes, in name order.
std::vector<std::string> source_files() {
  std::vector<std::string> files;
  for (const char* tree : kTrees) {
    for (const auto& e : fs::recursive_directory_iterator(kSourceRoot / tree)) {
      if (e.is_regular_file() && is_source(e.path()))
        files.push_back(e.path().lexically_relative(kSourceRoot).generic_string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Where an include leads, from the source root: beside the including file
// when such a file is there, otherwise from the root (the include path the
// build gives every target).
std::string included_path(const std::string& from, const std::string& written) {
  const fs::path beside = fs::path(from).parent_path() / written;
  if (fs::exists(kSourceRoot / beside)) return beside.lexically_normal().generic_string();
  return fs::path(written).lexically_normal().generic_string();
}

RoomTable read_table() {
  RoomTable t = read_room_table(kPage);
  EXPECT_TRUE(t.problems.empty()) << kPage << ", table of rooms:" << joined(t.problems);
  EXPECT_FALSE(t.rooms.empty()) << kPage << " has no table under the heading \"Rooms\"";
  return t;
}

TEST(Layering, EveryIncludeFollowsTheDeclaredDirection) {
  const RoomTable table = read_table();
  std::vector<std::string> wrong;
  for (const std::string& file : source_files()) {
    const Room* room = room_of(table.rooms, file);
    if (room == nullptr) {
      wrong.push_back(file + ": in no room of the table");
      continue;
    }
    for (const IncludeLine& inc : quoted_includes(kSourceRoot / file)) {
      const std::string target = included_path(file, inc.path);
      if (!in_trees(target)) continue;  // generated headers of the build
      const std::string at = file + ":" + std::to_string(inc.line) + ": #include \"" + inc.path + "\": ";
      const Room* to = room_of(table.rooms, target);
      if (to == nullptr) {
        wrong.push_back(at + "names no room of the table");
      } else if (to != room && std::find(room->may_include.begin(), room->may_include.end(), to->name) ==
                                   room->may_include.end()) {
        wrong.push_back(at + room->name + " may not include " + to->name);
      }
    }
  }
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " include(s) against the direction the table of rooms in " << kPage
                             << " declares:" << joined(wrong);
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

// One analysis for every view: in the tool, only the session's compile
// calls the compiler on sources; every command and the language server ask
// the session.
TEST(OneAnalysis, OnlyTheSessionCompilesSources) {
  constexpr std::array<const char*, 5> kEntries = {"compile_scenario(", "compile_scenario_from(", "memorizza_dati(",
                                                   "memorizza_dati_from(", "memorizza_percorso("};
  const std::string kTheOne = "tools/session/compiled_sources.cpp";
  std::vector<std::string> elsewhere;
  bool the_one_does = false;
  for (const std::string& f : source_files()) {
    if (f.rfind("tools/", 0) != 0) continue;
    std::ifstream in(kSourceRoot / f, std::ios::binary);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      for (const char* entry : kEntries) {
        if (line.find(entry) == std::string::npos) continue;
        if (f == kTheOne)
          the_one_does = true;
        else
          elsewhere.push_back(f + ":" + std::to_string(n) + ": " + entry);
      }
    }
  }
  EXPECT_TRUE(the_one_does) << kTheOne << " no longer compiles: the test looks in the wrong place";
  EXPECT_TRUE(elsewhere.empty()) << "sources compiled outside the session:" << joined(elsewhere);
}

}  // namespace
}  // namespace scenario::testing
