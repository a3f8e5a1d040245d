#include "tools/cli/blank_scenario.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/file_names.h"
#include "compiler/keywords.h"
#include "compiler/source_formats.h"

namespace scenario::tool {

namespace {

namespace kw = keywords;

// One line of a blank source: a section header (no values) or a record, its
// keyword and its value fields in the order of the field table.
struct Entry {
  std::string_view keyword;
  std::vector<std::string_view> values;
};

// What stands before "[generale]" in each source: prose the readers skip.
// It names no keyword, so that nothing in it looks like a record.
constexpr std::string_view kLinePreamble[] = {
    "Nuova: the line of the blank scenario, a starting point for your own.",
    "Everything above the general header below is skipped when the file is read.",
    "Every record and every field of this file is explained in Nuova_guida.txt beside it;",
    "scenario explain followed by a keyword shows the fields of any record.",
    "",
};
constexpr std::string_view kTrainPreamble[] = {
    "Nuova 1: the train of the blank scenario, running the line of Nuova_linea.txt.",
    "Everything above the general header below is skipped when the file is read.",
    "Every record and every field of this file is explained in Nuova_guida.txt beside it;",
    "scenario explain followed by a keyword shows the fields of any record.",
    "",
};

std::vector<Entry> line_entries() {
  return {
      {"[generale]", {}},
      {"lunghezza percorso", {"5000"}},
      {"progressiva chilometrica uno", {"0", "0", "0"}},
      {"progressiva chilometrica due", {"0", "0", "0"}},
      {"progressiva chilometrica tre", {"0", "0", "0"}},
      {"sfondo uno", {"129300"}},
      {"sfondo due", {"1"}},
      {"sfondo tre", {"0"}},
      {"ripetizione segnali 9 codici", {"1000", "4000"}},
      {"[curve]", {}},
      {"curvad3", {"1500", "400"}},
      {"[pendenze]", {}},
      {"pendenza", {"0", "0"}},
      {"pendenza", {"2000", "4"}},
      {"[montagne]", {}},
      {"montagna", {"3000", "3400", "2"}},
      {"[cartelli]", {}},
      {"indicatori_vmax", {"500", "100", "100", "100", "0", "100", "100", "100", "0"}},
      {"cartello_indicatore", {"1200", "(P.1)"}},
      {"[fine]", {}},
  };
}

std::vector<Entry> train_entries() {
  return {
      {"[generale]", {}},
      {"numero vetture", {"6"}},
      {"percentuale massa frenata", {"120"}},
      {"sabbia", {"300"}},
      {"orologio", {"8", "0", "0"}},
      {"[aderenze]", {}},
      {"aderenza", {"0", "98"}},
      {"[vel_limite]", {}},
      {"velocita", {"0", "80"}},
      {"[stazioni]", {}},
      {"stazione", {"300", "8", "400", "0", "0", "0", "1", "1", "0", "2", "5", "1", "1", "8", "0", "0", "Partenza"}},
      {"stazione", {"4500", "8", "400", "0", "0", "0", "1", "1", "0", "2", "5", "1", "1", "8", "6", "0", "Arrivo"}},
      {"[rallentamenti]", {}},
      {"rallentamento", {"2500", "60", "300", "0", "0", "0"}},
      {"[segnali]", {}},
      {"segnale", {"1800", "2", "3", "1", "1", "0", "0", "0", "0", "0", "0"}},
      {"[codici]", {}},
      {"abbattimento", {"3500", "270"}},
      {"[fine]", {}},
  };
}

std::string written(const Entry& e) {
  std::string out(e.keyword);
  for (std::string_view v : e.values) out += ",  " + std::string(v);
  return out;
}

void add_line(std::string& out, std::string_view line) {
  out += line;
  out += "\r\n";
}

// The record a keyword opens in a part, as the readers match it.
const formats::RecordFormat* record_of(std::span<const formats::RecordFormat> part, std::string_view keyword) {
  const formats::RecordFormat* found = nullptr;
  kw::for_each_match(part, keyword, [&](size_t i) {
    found = &part[i];
    return false;
  });
  return found;
}

std::string source_text(std::span<const std::string_view> preamble, const std::vector<Entry>& entries) {
  std::string out;
  for (std::string_view l : preamble) add_line(out, l);
  for (const Entry& e : entries) add_line(out, written(e));
  return out;
}

// The guide's part for one source: every line as the source writes it,
// and under each record its meaning and every field with its value.
void explain_source(std::string& out, const std::string& file, const std::vector<Entry>& entries, bool line) {
  add_line(out, file);
  add_line(out, std::string(file.size(), '='));
  add_line(out, "");
  bool general = true;
  for (const Entry& e : entries) {
    add_line(out, written(e));
    if (e.values.empty()) {
      if (e.keyword == "[generale]")
        add_line(out, "    Everything before this header is skipped.");
      else if (e.keyword == "[fine]")
        add_line(out, "    The end of the file.");
      else
        add_line(out, "    A section header: it only organises the file for people.");
      if (e.keyword != "[generale]") general = false;
      add_line(out, "");
      continue;
    }
    const auto part = !line ? formats::train_records() : general ? formats::general_records() : formats::line_records();
    const formats::RecordFormat* r = record_of(part, e.keyword);
    if (r == nullptr) continue;  // every entry is a record of its part; the tests read them back
    std::string meaning(r->meaning);
    if (!meaning.empty() && meaning[0] >= 'a' && meaning[0] <= 'z') meaning[0] = static_cast<char>(meaning[0] - 32);
    add_line(out, "    " + meaning + ".");
    for (size_t i = 0; i < r->fields.size() && i < e.values.size(); ++i) {
      const formats::FieldFormat& f = r->fields[i];
      std::string value(e.values[i]);
      if (!f.unit.empty()) value.append(" ").append(f.unit);
      add_line(out, std::string("    ").append(f.name) + " = " + value + ": " + std::string(f.meaning) +
                        " (expected: " + formats::expects(f) + ")");
    }
    add_line(out, "");
  }
}

}  // namespace

std::array<TextFile, 3> blank_scenario_files() {
  const FileNames names = file_names(kBlankRoute, kBlankTrain);
  const std::vector<Entry> line = line_entries();
  const std::vector<Entry> train = train_entries();

  std::string guide;
  add_line(guide, "The blank scenario Nuova: a guide to its two sources");
  add_line(guide, "");
  add_line(guide, names.line_source + " describes a line of 5 km, " + names.train_source + " the train that runs it,");
  add_line(guide, "with one record of every kind. Compile them with");
  add_line(guide, "    scenario compile " + names.line_source + " " + names.train_source);
  add_line(guide, "Both are Windows-1252 text, read as fields separated by commas and line ends;");
  add_line(guide, "a line break means nothing else. The format has no comments: everything up to");
  add_line(guide, "\"[generale]\" is skipped, and every field after it counts. Positions are metres");
  add_line(guide, "along the line; the track has one cell per 50 m, and each cell holds one object.");
  add_line(guide, "\"scenario explain KEYWORD\" shows the fields of a record, \"scenario explain CODE\"");
  add_line(guide, "what an error code means and what to do about it.");
  add_line(guide, "");
  explain_source(guide, names.line_source, line, true);
  explain_source(guide, names.train_source, train, false);

  return {
      TextFile{names.line_source, source_text(kLinePreamble, line)},
      TextFile{names.train_source, source_text(kTrainPreamble, train)},
      TextFile{std::string(kBlankRoute) + "_guida.txt", guide},
  };
}

}  // namespace scenario::tool
