#include "tools/cli/dump_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "output/binary_layouts.h"
#include "scenario/cp1252.h"
#include "tests/tools/sample_scenario.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tool_run.h"
#include "tests/support/captured_output.h"

namespace scenario::tool {
namespace {

using nlohmann::json;
using scenario::testing::run_tool;
using scenario::testing::fresh_scratch_dir;
namespace fs = std::filesystem;

using scenario::testing::Captured;

Captured dump(const fs::path& file, bool json_lines) {
  return scenario::testing::captured([&](std::FILE* out, std::FILE* err) { return run_dump(file.string(), json_lines, out, err); });
}

std::vector<json> lines(const std::string& text) {
  std::vector<json> out;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    out.push_back(json::parse(text.substr(start, end - start)));
    start = end + 1;
  }
  return out;
}

class DumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fresh_scratch_dir("dump");
    model = scenario::testing::sample_model();
    names = scenario::testing::write_sample_files(model, dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
  RouteModel model;
  FileNames names;
};

// The JSON lines rebuild the scenario table exactly.
TEST_F(DumpTest, ScenarioFileJsonRoundTrips) {
  const Captured c = dump(dir / names.scenario_file, true);
  ASSERT_EQ(c.status, 0) << c.err;
  const auto js = lines(c.out);
  ASSERT_EQ(js.size(), 1u + 87u + 2u);
  EXPECT_EQ(js[0]["type"], "scenario");
  EXPECT_EQ(js[0]["route_name"], "Sample");
  ScenarioTable t{};
  for (int i = 0; i < 87; ++i) {
    const json& j = js[static_cast<size_t>(i) + 1];
    ASSERT_EQ(j["record"], i);
    ScenarioRecord& r = t[static_cast<size_t>(i)];
    r.kind = j["kind"];
    r.long1 = j["long1"];
    r.long2 = j["long2"];
    r.long3 = j["long3"];
    r.flag0 = j["flag0"];
    r.text = *utf8_to_cp1252(j["text"].get<std::string>());
    r.num1 = j["num1"];
    r.num2 = j["num2"];
    r.num3 = j["num3"];
    r.num4 = j["num4"];
    r.num5 = j["num5"];
    r.flag1 = j["flag1"];
    r.flag2 = j["flag2"];
    r.flag3 = j["flag3"];
    r.flag4 = j["flag4"];
    r.long4 = j["long4"];
  }
  EXPECT_EQ(t, model.table);
  EXPECT_EQ(js[1 + 1]["role"], "station");
  EXPECT_EQ(js[1 + 80]["role"], "sign board");
  for (size_t k = 88; k < js.size(); ++k) EXPECT_TRUE(js[k]["ok"].get<bool>()) << js[k].dump();
}

// Cell lines and stretch runs together rebuild the whole grid.
TEST_F(DumpTest, TrackFileJsonRoundTrips) {
  // The sample grid is made by hand, without the cab-code change points a
  // compile places: no source gives it, which the dump tells (status 1)
  // beside a whole dump.
  const Captured c = dump(dir / names.track_file, true);
  EXPECT_EQ(c.status, 1) << c.err;
  EXPECT_NE(c.err.find("cannot explain: track file: cab-code change point at 2800 m"), std::string::npos) << c.err;
  const auto js = lines(c.out);
  EXPECT_EQ(js[0]["type"], "track");
  ASSERT_EQ(js[0]["cells"], model.grid.size());
  TrackGrid g(model.grid.size());
  int checked = 0;
  for (const json& j : js) {
    if (j.contains("cell")) {
      TrackCell& cell = g[j["cell"].get<size_t>()];
      cell.kind = j["kind"];
      cell.value1 = j["value1"];
      cell.value2 = j["value2"];
      cell.value3 = j["value3"];
      cell.value4 = j["value4"];
      cell.timer = j["timer"];
      cell.approach = j["approach"];
    } else if (j.contains("stretch")) {
      const std::string s = j["stretch"];
      const int v = j["value"];
      for (size_t i = j["from_cell"]; i <= j["to_cell"].get<size_t>(); ++i) {
        if (s == "speed") g[i].speed = static_cast<uint8_t>(v / 5);
        if (s == "gradient") g[i].gradient = static_cast<uint8_t>(v + 100);
        if (s == "adhesion") g[i].adhesion = static_cast<uint8_t>(v);
        if (s == "montagna") g[i].montagna = static_cast<uint8_t>(v);
      }
    } else if (j.contains("check")) {
      EXPECT_TRUE(j["ok"].get<bool>()) << j.dump();
      ++checked;
    }
  }
  EXPECT_EQ(g, model.grid);
  // Both the marker and the grid check code, the latter from the names in the
  // scenario file beside the track file.
  EXPECT_EQ(checked, 2);
}

TEST_F(DumpTest, ProfileFileJsonRoundTripsWithElementTypes) {
  const Captured c = dump(dir / names.line_profile, true);
  ASSERT_EQ(c.status, 0) << c.err;
  const auto js = lines(c.out);
  EXPECT_EQ(js[0]["type"], "profile");
  ASSERT_EQ(js.size(), static_cast<size_t>(model.profile.last()) + 2);
  for (int32_t m = 0; m <= model.profile.last(); ++m) {
    const json& j = js[static_cast<size_t>(m) + 1];
    for (int axis = 0; axis < 2; ++axis) {
      const char* key = axis == 0 ? "x" : "y";
      const std::string type = j[std::string(key) + "_type"];
      switch (model.profile.type(m, axis)) {
        case ProfileType::kEmpty:
          EXPECT_EQ(type, "empty");
          EXPECT_TRUE(j[key].is_null());
          break;
        case ProfileType::kInt16:
          EXPECT_EQ(type, "int16");
          EXPECT_EQ(j[key].get<double>(), model.profile.value(m, axis));
          break;
        case ProfileType::kDouble:
          EXPECT_EQ(type, "double");
          // Exact: the shortest text that reads back as the same double.
          EXPECT_EQ(j[key].get<double>(), model.profile.value(m, axis)) << m;
          break;
      }
    }
  }
}

TEST_F(DumpTest, TablesNameRecordsCellKindsAndChecks) {
  const Captured sim = dump(dir / names.scenario_file, false);
  EXPECT_EQ(sim.status, 0);
  for (const char* says : {"record 1: station", "\"Citt\xC3\xA0 Alta\"", "zone start (m)", "records 3 to 79: cleared",
                           "record 80: sign board", "check format marker in record 85 num1: 610, as expected",
                           "check scenario check code in record 85 long4:"})
    EXPECT_NE(sim.out.find(says), std::string::npos) << says << "\n" << sim.out;

  const Captured dat = dump(dir / names.track_file, false);
  EXPECT_EQ(dat.status, 1);  // the hand-made sample grid, which no source gives
  for (const char* says : {"cell 57: signal at 2800 m", "rapp*10+sx*3+dx", "cell 150: cab-code change point",
                           "cell 53: nothing", "cells 200-340: 120 km/h",
                           "check marker in track cell 1 value1: 5121, as "
                           "expected"})
    EXPECT_NE(dat.out.find(says), std::string::npos) << says << "\n" << dat.out;

  const Captured prof = dump(dir / names.line_profile, false);
  EXPECT_EQ(prof.status, 0);
  EXPECT_NE(prof.out.find("metres 2-16998: double, double"), std::string::npos) << prof.out.substr(0, 400);
  EXPECT_NE(prof.out.find("metres 16999-17000: empty, empty"), std::string::npos);
}

// True when no byte of the text is one a terminal acts on: a control byte
// other than the line feed, DEL, or a C1 control character in UTF-8.
bool nothing_a_terminal_acts_on(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if ((b < 0x20 && b != '\n') || b == 0x7F) return false;
    if (b == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) return false;
  }
  return true;
}

// A text stored in the file with terminal control sequences, DEL and the
// bytes Windows-1252 leaves undefined: the table shows them escaped, the
// JSON carries the whole text, escaped as JSON escapes.
TEST(DumpTexts, ReachTheTerminalEscapedAndTheJsonWhole) {
  const std::string name = "\x1B[2J\x1B]0;title\x07 Citt\xE0\x81\x9D\x7F";
  const fs::path dir = fresh_scratch_dir("dump-texts");
  const RouteModel model = scenario::testing::sample_model(name);
  const FileNames names = scenario::testing::write_sample_files(model, dir);

  const Captured table = dump(dir / names.scenario_file, false);
  EXPECT_EQ(table.status, 0) << table.err;
  EXPECT_NE(table.out.find("\"\\x1B[2J\\x1B]0;title\\x07 Citt\xC3\xA0\\x81\\x9D\\x7F\""), std::string::npos)
      << table.out;
  EXPECT_TRUE(nothing_a_terminal_acts_on(table.out)) << table.out;

  const Captured js = dump(dir / names.scenario_file, true);
  EXPECT_EQ(js.status, 0) << js.err;
  EXPECT_TRUE(nothing_a_terminal_acts_on(js.out));
  EXPECT_EQ(lines(js.out)[2]["text"], cp1252_to_utf8(name));
  EXPECT_NE(js.out.find("\\u001b[2J\\u001b]0;title\\u0007 Citt\xC3\xA0\\u0081\\u009d\\u007f"), std::string::npos);

#ifndef _WIN32
  // The file's own name, as the user typed it, is shown the same way.
  const std::string odd = "odd\x1B[2J.sim";
  fs::copy_file(dir / names.scenario_file, dir / odd);
  const Captured named = dump(dir / odd, false);
  EXPECT_EQ(named.status, 0);
  EXPECT_NE(named.out.find("odd\\x1B[2J.sim: scenario file"), std::string::npos) << named.out.substr(0, 200);
#endif
  fs::remove_all(dir);
}

TEST_F(DumpTest, MalformedFilesExit65AndMismatchesExit1) {
  auto cut = [&](const std::string& name, size_t drop) {
    const std::string whole = scenario::testing::read_bytes(dir / name);
    const fs::path p = dir / ("cut_" + name);
    scenario::testing::write_bytes(p, whole.substr(0, whole.size() - drop));
    return p.filename().string();
  };
  std::string bad_type = scenario::testing::read_bytes(dir / names.line_profile);
  bad_type[4] = 7;  // the type code of metre 1's x element
  scenario::testing::write_bytes(dir / "bad_linea.dat", bad_type);
  const std::pair<std::string, const char*> malformed[] = {
      {cut(names.scenario_file, 1), "record 86 is cut short"},
      {cut(names.track_file, 7), "cut short"},
      {cut(names.line_profile, 3), "cut short"},
      {"bad_linea.dat", "type code 7"},
  };
  for (const auto& [file, says] : malformed) {
    const auto r = run_tool({"dump", file}, dir);
    EXPECT_EQ(r.status, 65) << file;
    EXPECT_NE(r.err.find(says), std::string::npos) << file << ": " << r.err;
    EXPECT_TRUE(r.out.empty()) << file;
  }

  EXPECT_EQ(run_tool({"dump", "missing.sim"}, dir).status, 74);

  // A scenario file whose check code was changed: reported, status 1.
  RouteModel changed = model;
  changed.table[record::kRoute].long4 += 1;
  scenario::testing::write_bytes(dir / "changed.sim", encode_scenario_file(changed.table));
  const auto r = run_tool({"dump", "changed.sim", "--json"}, dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("expected"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("\"ok\":false"), std::string::npos);
}

// A file whose size no file of its kind can have is refused (65), not
// decoded as that kind: a source text named .dat whose size happens to be a
// whole number of cells, a scenario file cut to less than its 87 records, a
// line profile of fewer points than the shortest route's plan. The files
// of the sample scenario, whole, still decode.
TEST_F(DumpTest, SizesNoFileOfItsKindCanHaveExit65) {
  std::string text;
  while (text.size() < 1500) text += "[generale]\r\nlunghezza percorso, 10000\r\n";
  text.resize(1500);  // 100 cells' worth of bytes
  scenario::testing::write_bytes(dir / "Sample_linea_source.dat", text);
  scenario::testing::write_bytes(dir / "short.sim",
                                 scenario::testing::read_bytes(dir / names.scenario_file).substr(0, 2000));
  scenario::testing::write_bytes(dir / "tiny_linea.dat", std::string(4, '\0'));  // two empty elements
  scenario::testing::write_bytes(dir / "tiny.dat", std::string(140 * 15, '\0'));
  const std::pair<std::string, const char*> malformed[] = {
      {"Sample_linea_source.dat",
       "not a valid track file: its 1500 bytes hold 100 cells; the track of the "
       "shortest route has 141"},
      {"short.sim", "not a valid scenario file: its size, 2000 bytes, is less than the 2958 bytes of 87 records"},
      {"tiny_linea.dat", "not a valid line profile file: its size, 4 bytes, is less than the 28008 bytes"},
      {"tiny.dat", "hold 140 cells"},
  };
  for (const auto& [file, says] : malformed) {
    const auto r = run_tool({"dump", file}, dir);
    EXPECT_EQ(r.status, 65) << file;
    EXPECT_NE(r.err.find(says), std::string::npos) << file << ": " << r.err;
    EXPECT_TRUE(r.out.empty()) << file;
  }
  for (const std::string& whole : {names.scenario_file, names.line_profile})
    EXPECT_EQ(run_tool({"dump", whole}, dir).status, 0) << whole;
  // The hand-made sample grid decodes; what no source gives in it is status 1.
  EXPECT_EQ(run_tool({"dump", names.track_file}, dir).status, 1);
  // The smallest track of all, that of a 1 m route, decodes.
  scenario::testing::write_bytes(dir / "least.dat", std::string(141 * 15, '\0'));
  EXPECT_EQ(run_tool({"dump", "least.dat"}, dir).status, 1);  // its marker 5121 is missing, no malformed file
}

TEST_F(DumpTest, KindToldByStructureWhenTheNameMisleads) {
  fs::copy_file(dir / names.line_profile, dir / "plan.dat");
  const auto r = run_tool({"dump", "plan.dat", "--json"}, dir);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(lines(r.out)[0]["type"], "profile");
  EXPECT_NE(r.out.find("named like a track file"), std::string::npos);

  // A track file with no scenario file beside it: the grid check code
  // cannot be checked, which is no mismatch.
  fs::copy_file(dir / names.track_file, dir / "alone.dat");
  const auto alone = run_tool({"dump", "alone.dat"}, dir);
  EXPECT_EQ(alone.status, 0);
  EXPECT_NE(alone.out.find("not checked"), std::string::npos);
}

// Where a field stands within one cell or record of a layout.
template <class Layout>
size_t offset_in(const Layout& layout, std::string_view name) {
  size_t at = 0;
  std::optional<size_t> found;
  layout::for_each_field(layout, [&](const auto& f) {
    if (f.name == name) found = at;
    at += f.bytes;
  });
  EXPECT_TRUE(found) << name;
  return found.value_or(0);
}

// Where record `index` of a scenario file starts: each record takes its
// fixed bytes and its text.
size_t record_start(const std::string& file, size_t index) {
  size_t at = 0;
  for (size_t i = 0; i < index; ++i) {
    const size_t length_at = at + layout::kRecordTextLengthOffset;
    const size_t text = static_cast<unsigned char>(file[length_at]) |
                        (static_cast<size_t>(static_cast<unsigned char>(file[length_at + 1])) << 8);
    at += layout::kRecordFixedBytes + text;
  }
  return at;
}

// The built-in scenario as an author has it: written by init, compiled.
class DumpOfACompile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fresh_scratch_dir("dump-compile");
    ASSERT_EQ(run_tool({"init", "src"}, dir).status, 0);
    const auto compiled = run_tool({"compile", "Corvale_Mirbosco_linea.txt", "Corvale_Mirbosco_731-.txt"}, dir / "src");
    ASSERT_EQ(compiled.status, 0) << compiled.err;
  }
  void TearDown() override { fs::remove_all(dir); }
  // The scenario and track files in a directory of their own.
  fs::path copy_of_the_pair(const std::string& name) {
    const fs::path to = dir / name;
    fs::create_directories(to);
    for (const char* f : {kScenario, kTrack}) fs::copy_file(dir / "src" / f, to / f);
    return to;
  }
  static constexpr const char* kScenario = "Corvale_Mirbosco_731.sim";
  static constexpr const char* kTrack = "Corvale_Mirbosco_731.dat";
  fs::path dir;
};

// One byte of a field changed to a value no source gives: the dump names
// the place as the decompile does and exits 1, its stdout the dump as ever.
TEST_F(DumpOfACompile, ValuesNoSourceGivesAreListedWithTheirPlaceAndExit1) {
  struct Change {
    bool track;    // else the scenario file
    size_t index;  // the cell or the record
    const char* field;
    int by;
    const char* says;
  };
  const Change changes[] = {
      {true, 57, "value4", 1, "approach marker 2450-2500 m (cell 49): the file holds 84, the sources give 94"},
      {true, 69, "approach", -1, "approach marker 3450-3500 m (cell 69): the file holds 83, the sources give 84"},
      {true, 11, "value1", 1, "station stop point at 600 m (cell 11): station record: the file holds 2"},
      {true, 57, "kind", 1, "slowdown end at 2800 m (cell 57)"},
      {false, 1, "long2", 1, "station 1 Corvale: zone end (m) (long2): the file holds 601, the sources give 600"},
  };
  for (const Change& c : changes) {
    const std::string name = std::string(c.track ? "cell" : "record") + std::to_string(c.index) + c.field;
    const fs::path to = copy_of_the_pair(name);
    const fs::path changed = to / (c.track ? kTrack : kScenario);
    std::string bytes = scenario::testing::read_bytes(changed);
    const size_t at = c.track ? c.index * layout::kTrackCellBytes + offset_in(layout::kTrackCell, c.field)
                              : record_start(bytes, c.index) + offset_in(layout::kRecordHead, c.field);
    bytes[at] = static_cast<char>(bytes[at] + c.by);
    scenario::testing::write_bytes(changed, bytes);

    const auto r = run_tool({"dump", kTrack}, to);
    EXPECT_EQ(r.status, 1) << name << ": " << r.err;
    EXPECT_NE(r.err.find(std::string("scenario dump: ") + kTrack + ": cannot explain: "), std::string::npos) << name;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << name << ": " << r.err;
    EXPECT_EQ(r.out.find("cannot explain"), std::string::npos) << name;
    EXPECT_NE(r.out.find("cell 57: "), std::string::npos) << name;
  }
}

// The untouched compile: no such line, exit 0. A track file alone: one note
// that nothing was looked for, and the dump as ever.
TEST_F(DumpOfACompile, AWholeCompileExits0AndATrackFileAloneSaysSo) {
  const fs::path whole = copy_of_the_pair("whole");
  const auto r = run_tool({"dump", kTrack}, whole);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");

  fs::remove(whole / kScenario);
  const auto alone = run_tool({"dump", kTrack, "--json"}, whole);
  EXPECT_EQ(alone.status, 0) << alone.err;
  EXPECT_NE(alone.err.find("note: what no source can give is not looked for: no scenario file"), std::string::npos)
      << alone.err;
  EXPECT_EQ(std::count(alone.err.begin(), alone.err.end(), '\n'), 1) << alone.err;
  EXPECT_EQ(lines(alone.out)[0]["type"], "track");
}

}  // namespace
}  // namespace scenario::tool
