// The cells and metres every view prints of a record are those of the
// compiled model: for each record of the built-in sources and of a few
// sources made from them, the inlay hint beside its position, the hover's
// cells, the dump's line of each cell and the diagnostics that name a cell
// say the cell the compile put the record's object in (or, for a refused
// record, the cell its refusal names), and each metre printed beside a cell
// gives that cell back by the rule that places its kind: a point object at
// P in cell round(P / 50 + 1), a code point or a montagna marker at P in
// cell round(P / 50), a station's stop point in the cell before
// round(zone end / 50).
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "compiler/arith.h"
#include "compiler/error_codes.h"
#include "compiler/position_cells.h"
#include "output/field_meanings.h"
#include "scenario/builtin_texts.h"
#include "scenario/cp1252.h"
#include "scenario/text_file.h"
#include "tools/files/dump_writer.h"
#include "tools/ide/lsp_hover.h"
#include "tools/ide/lsp_inlay.h"
#include "tools/ide/lsp_records.h"
#include "tools/ide/lsp_text.h"
#include "tools/session/source_session.h"

namespace scenario::tool::lsp {
namespace {

constexpr const char* kLineName = "Corvale_Mirbosco_linea.txt";
constexpr const char* kTrainName = "Corvale_Mirbosco_731-.txt";

// The cell a metre printed beside an object of this kind stands for, by the
// rule that places the kind.
int64_t cell_of_metre(uint8_t kind, int64_t metres) {
  const auto p = static_cast<int32_t>(metres);
  switch (kind) {
    case cell_kind::kStationStop:
      return stop_cell(p);
    case cell_kind::kCodeChange:
    case cell_kind::kCodeRemoval:
    case cell_kind::kMontagnaMarker:
    case cell_kind::kNothing:
      return stretch_cell(p);
    default:
      return object_cell(p);
  }
}

std::optional<uint8_t> kind_named(const std::string& name) {
  for (int k = 0; k < 256; ++k)
    if (cell_kind_name(static_cast<uint8_t>(k)) == name) return static_cast<uint8_t>(k);
  return std::nullopt;
}

std::vector<std::string> lines_of(std::span<const std::string_view> lines) { return {lines.begin(), lines.end()}; }

// The lines with more put in after the first line that begins with `after`.
std::vector<std::string> with_lines(std::vector<std::string> lines, std::string_view after,
                                    const std::vector<std::string>& added) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].compare(0, after.size(), after) != 0) continue;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i + 1), added.begin(), added.end());
    break;
  }
  return lines;
}

std::string encoded(const std::vector<std::string>& lines) {
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  return encode_lines(views);
}

struct Sources {
  const char* name;
  std::string line;
  std::string train;
};

std::vector<Sources> all_sources() {
  std::vector<std::string> train = lines_of(builtin_train_text());
  // A second signal in the cell of the one at 2800 m, refused; one off its
  // metre; a slowdown with markers far from the others; a code reduction
  // and a speed limit off their metres; a gradient before the others.
  train = with_lines(train, "segnale,    2800,",
                     {"segnale,    2810,   2, 3, 1,  1, 0,    0,  0,0,0, 0",
                      "segnale,    5010,   2, 3, 1,  1, 0,    0,  0,0,0, 0"});
  train = with_lines(train, "[rallentamenti]", {"rallentamento,   25000,    60,  500, 0,  1,  0"});
  train = with_lines(train, "[codici]", {"abbattimento,   10130,   270"});
  train = with_lines(train, "velocita,    7600,", {"velocita,    7630,   120"});
  const std::vector<std::string> line = with_lines(lines_of(builtin_line_text()), "[pendenze]", {"pendenza,  850,   1"});
  return {
      {"built-in", encode_lines(builtin_line_text()), encode_lines(builtin_train_text())},
      {"made", encoded(line), encoded(train)},
  };
}

// The cells a record put its own object in, by the compile's provenance.
std::vector<int64_t> own_cells(const RouteModel& m, int32_t record, const PositionRule& rule) {
  std::vector<int64_t> out;
  for (size_t c = 0; c < m.provenance.cells.size(); ++c)
    if (m.provenance.cells[c].record == record && !m.provenance.cells[c].by_pass && rule.holds(m.grid[c].kind))
      out.push_back(static_cast<int64_t>(c));
  return out;
}

// The codes of a refusal for the cell of the record's own object.
bool own_cell_taken(int32_t code) {
  return code == error::kSignalOccupied || code == error::kSlowdownStartOccupied ||
         code == error::kCodeReductionOccupied || code == error::kSpeedBoardsOccupied ||
         code == error::kSignBoardOccupied;
}

class ViewFigures : public ::testing::TestWithParam<size_t> {};

TEST_P(ViewFigures, EveryViewSaysTheCellAndMetresOfTheCompiledModel) {
  const Sources src = all_sources()[GetParam()];
  SourceOptions o;
  o.line_source = kLineName;
  o.train_source = kTrainName;
  const SourceSession session = SourceSession::of_texts(o, {"Corvale_Mirbosco", "731", ""}, src.line, src.train);
  const Compiled& read_on = session.read_on();
  const RouteModel& m = read_on.model;
  ASSERT_TRUE(m.grid_sized());

  int records_seen = 0;
  for (const auto& [kind, name, bytes] : {std::tuple{SourceKind::kLine, kLineName, src.line},
                                          std::tuple{SourceKind::kTrain, kTrainName, src.train}}) {
    const SourceText text = SourceText::from_cp1252(bytes);
    const EditorView view = read_for_editor(text, kind);
    std::vector<Diagnostic> mine;
    for (const Diagnostic& d : session.diagnostics())
      if (d.file == name) mine.push_back(d);
    InlayKinds only_positions;
    only_positions.stored = false;
    only_positions.stations = false;
    std::map<size_t, std::string> notes;
    for (const InlayNote& n : inlay_notes(view, text, read_on, mine, 0, text.cp1252().size() + 1, only_positions))
      notes[n.offset] = n.label;

    for (const EditorRecord& r : view.records) {
      if (!r.format || r.part == Part::kGeneral) continue;
      for (size_t i = 0; i < r.fields.size() && i < r.format->fields.size(); ++i) {
        const PositionRule rule = position_rule(*r.format, r.format->fields[i].name);
        const std::optional<int64_t> at = parse_number(r.fields[i].field.text);
        if (rule.rule == CellRule::kNone || !at) continue;
        SCOPED_TRACE(std::string(name) + ":" + std::to_string(r.keyword.field.line) + " " +
                     std::string(r.format->fields[i].name) + " " + std::to_string(*at));
        ++records_seen;

        // What the model says of the record: the cell of its own object;
        // for a refused record, the cell its refusal says is taken; for a
        // run, the cell whose start lies nearest its position.
        std::optional<int64_t> expected;
        const std::optional<int32_t> number = compiled_record(read_on, kind, r.keyword.field, 0);
        if (number) {
          const std::vector<int64_t> own = own_cells(m, *number, rule);
          if (own.size() == 1) expected = own.front();
        }
        for (const Diagnostic& d : mine)
          if (d.line == r.keyword.field.line && d.code && own_cell_taken(*d.code) && d.cell) expected = d.cell;

        const auto note = notes.find(r.fields[i].end);
        ASSERT_NE(note, notes.end());
        std::smatch cell;
        const bool has_cell = std::regex_search(note->second, cell, std::regex(", cell (-?[0-9]+)$"));
        if (expected) {
          ASSERT_TRUE(has_cell) << note->second;
          EXPECT_EQ(std::stoll(cell[1]), *expected) << "inlay hint " << note->second;
        } else if (rule.rule == CellRule::kStretch) {
          ASSERT_TRUE(has_cell) << note->second;
          EXPECT_LE(std::abs(std::stoll(cell[1]) * 50 - *at), 25) << "inlay hint " << note->second;
        }

        // The diagnostics at the position: the cell they name is the
        // record's, and the metre beside it gives that cell back.
        for (const Diagnostic& d : mine) {
          if (d.line != r.fields[i].field.line || d.column != r.fields[i].field.column || !d.cell) continue;
          SCOPED_TRACE(d.message);
          if (expected) {
            EXPECT_EQ(*d.cell, *expected);
          }
          if (d.metres && rule.rule != CellRule::kStationStop) {
            EXPECT_EQ(*cell_by_rule(rule.rule, *d.metres), *d.cell);
          }
          bool named = d.message.find("cell " + std::to_string(*d.cell)) != std::string::npos;
          for (const RelatedNote& n : d.related)
            named = named || n.message.find("cell " + std::to_string(*d.cell)) != std::string::npos;
          EXPECT_TRUE(named);
        }
      }
    }
  }
  EXPECT_GT(records_seen, 100);

  // The hover of every record the compile placed objects for: each cell it
  // lists is the record's, and its metre gives the cell back.
  const Compiled& with = session.compiled();
  const std::regex cell_line("- cell ([0-9]+), (-?[0-9]+) m: [^\n]*");
  std::map<int32_t, bool> hovered;
  for (size_t c = 0; c < with.model.provenance.cells.size(); ++c) {
    const int32_t record = with.model.provenance.cells[c].record;
    if (record < 0 || hovered[record]) continue;
    hovered[record] = true;
    const std::string help = landing_help(with, nullptr, record);
    SCOPED_TRACE(help);
    int lines = 0;
    for (std::sregex_iterator it(help.begin(), help.end(), cell_line), end;
         it != end; ++it) {
      const int64_t cell = std::stoll((*it)[1]), metres = std::stoll((*it)[2]);
      ASSERT_LT(static_cast<size_t>(cell), with.model.grid.size());
      EXPECT_EQ(with.model.provenance.cells[static_cast<size_t>(cell)].record, record);
      EXPECT_EQ(cell_of_metre(with.model.cell(cell).kind, metres), cell) << (*it)[0];
      ++lines;
    }
    EXPECT_GT(lines, 0);
  }

  // The dump of the track file: every cell that holds an object, at a metre
  // that gives the cell back.
  const std::string dump = dump_track(DumpHeader{"t.dat", 0, {}}, with.model.grid, {}, false);
  int objects = 0;
  const std::regex object_line("cell ([0-9]+): ([a-z -]+) at (-?[0-9]+) m");
  for (std::sregex_iterator it(dump.begin(), dump.end(), object_line), end; it != end; ++it) {
    const int64_t cell = std::stoll((*it)[1]), metres = std::stoll((*it)[3]);
    const std::optional<uint8_t> kind = kind_named((*it)[2]);
    ASSERT_TRUE(kind) << (*it)[0];
    EXPECT_EQ(with.model.cell(cell).kind, *kind) << (*it)[0];
    EXPECT_EQ(cell_of_metre(*kind, metres), cell) << (*it)[0];
    ++objects;
  }
  EXPECT_GT(objects, 100);
}

INSTANTIATE_TEST_SUITE_P(BuiltInAndMade, ViewFigures, ::testing::Values(size_t{0}, size_t{1}),
                         [](const ::testing::TestParamInfo<size_t>& i) {
                           return std::string(i.param == 0 ? "BuiltIn" : "Made");
                         });

}  // namespace
}  // namespace scenario::tool::lsp
