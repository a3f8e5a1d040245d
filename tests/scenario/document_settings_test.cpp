// The document settings file: every key read into its setting, lines that
// do not read refused with their line number, and the built-in train's file
// reading as the settings its documents are made with.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "scenario/document_settings.h"
#include "compiler/compile_context.h"

namespace scenario {
namespace {

DocumentSettings read(std::vector<std::string_view> lines, std::vector<SettingsProblem>* problems = nullptr) {
  return read_document_settings(lines, problems);
}

TEST(DocumentSettings, EachKeyFillsItsSetting) {
  const auto s = read({
      "classificazione,  REGIONALE ",
      "massa bloccata, 300T",
      "categoria, V120 B",
      "velocita massima, 120",
      "velocita senza ripetizione, 100",
      "linea, Alfa - Omega",
      "",
      "recupero, 1.5, Beta, Nord",
      "recupero, 2, Gamma",
      "recupero, -0.5, Delta",
      "prescrizioni, 3, B-C",
      "nota in calce, Dalle ore 23.30, di notte, 160 Km/h.",
      "modifica, Prima modifica.",
      "modifica, Seconda, con virgola.",
      "paragrafo, Un paragrafo, lungo.",
      "ringraziamenti, Grazie.",
      "autore, Chi",
  });
  EXPECT_EQ(s.classification, "REGIONALE");
  EXPECT_EQ(s.locked_mass, "300T");
  EXPECT_EQ(s.category, "V120 B");
  EXPECT_EQ(s.top_speed, 120);
  EXPECT_EQ(s.speed_without_repetition, 100);
  EXPECT_EQ(s.line_name, "Alfa - Omega");
  // Each with where the line gives it, in characters from 1.
  EXPECT_EQ(s.recoveries, (std::vector<RecoverySetting>{
                              {"Beta, Nord", 15, {8, 16, 10}}, {"Gamma", 20, {9, 14, 5}}, {"Delta", -5, {10, 17, 5}}}));
  EXPECT_EQ(s.prescriptions, (std::vector<PrescriptionSetting>{{3, "B-C", {11, 15, 1}}}));
  EXPECT_EQ(s.places.classification, (FieldPlace{1, 19, 9}));
  EXPECT_EQ(s.places.line_name, (FieldPlace{6, 8, 12}));
  EXPECT_EQ(s.footnote, "Dalle ore 23.30, di notte, 160 Km/h.");
  EXPECT_EQ(s.changes, (std::vector<std::string>{"Prima modifica.", "Seconda, con virgola."}));
  EXPECT_EQ(s.paragraphs, (std::vector<std::string>{"Un paragrafo, lungo."}));
  EXPECT_EQ(s.thanks, "Grazie.");
  EXPECT_EQ(s.author, "Chi");

  // Nothing given: every setting at its default.
  EXPECT_EQ(read({}), DocumentSettings{});
}

// Every line that does not read as it stands has its warning code and
// the place of what is wrong (columns in characters, so "à" is one).
TEST(DocumentSettings, PassesOverALineThatDoesNotReadAndSaysWhy) {
  struct Slip {
    std::string_view line;
    int32_t code;
    int column;
    int length;
    std::string_view says;
  };
  const Slip cases[] = {
      {"colore, rosso", 366, 1, 6, "no key"},
      {"recupro, 1.0, Beta", 366, 1, 7, "no key"},
      {"autore Chi", 366, 1, 10, "no comma"},
      {"INTERCITY, classificazione", 365, 12, 15, "stands after its value"},
      {"1.0, Beta, recupero", 365, 12, 8, "stands after its value"},
      {"velocita massima, veloce", 367, 19, 6, "a speed"},
      {"velocita massima, 0", 367, 19, 1, "a speed"},
      {"velocita senza ripetizione, -5", 367, 29, 2, "a speed"},
      {"velocita massima", 367, 1, 16, "a speed"},
      {"recupero, 1.0", 367, 11, 3, "minutes and a station"},
      {"recupero, 1.25, Beta", 367, 11, 10, "minutes and a station"},
      {"recupero, uno, Beta", 367, 11, 9, "minutes and a station"},
      {"recupero, 1,25, Città Beta", 363, 12, 1, "more than one decimal"},
      {"prescrizioni, 0, B", 367, 15, 4, "a slowdown's number"},
      {"prescrizioni, 2", 367, 15, 1, "a slowdown's number"},
      {"fra le stazioni, due, Alfa - Beta", 367, 18, 16, "a slowdown's number"},
  };
  for (const Slip& k : cases) {
    std::vector<SettingsProblem> problems;
    const DocumentSettings s = read({"autore, Chi", "", k.line, "massa bloccata, 300T"}, &problems);
    ASSERT_EQ(problems.size(), 1u) << k.line;
    EXPECT_EQ(problems[0].line, 3) << k.line;
    EXPECT_EQ(problems[0].code, k.code) << k.line;
    EXPECT_EQ(problems[0].column, k.column) << k.line;
    EXPECT_EQ(problems[0].length, k.length) << k.line;
    EXPECT_NE(problems[0].message.find(k.says), std::string::npos) << k.line << ": " << problems[0].message;
    // The lines around it are read, and what it would set keeps its default.
    DocumentSettings expected;
    expected.author = "Chi";
    expected.locked_mass = "300T";
    expected.places.locked_mass = {4, 17, 4};
    EXPECT_EQ(s, expected) << k.line;
  }
}

// Minutes with a decimal comma are read as meant, and told; a setting
// given twice counts as its last line, and the line that no longer counts
// is told.
TEST(DocumentSettings, ReadsWhatItCanAndTellsWhatItReadOtherwise) {
  std::vector<SettingsProblem> problems;
  const DocumentSettings s = read({"recupero, 1,0, Sella di Monte", "classificazione, REGIONALE",
                                   "recupero, 2, Borgo", "classificazione, INTERCITY", "recupero, 0.5, Borgo",
                                   "fra le stazioni, 1, Alfa - Beta", "fra le stazioni, 1, Alfa"},
                                  &problems);
  EXPECT_EQ(s.recoveries, (std::vector<RecoverySetting>{{"Sella di Monte", 10, {1, 16, 14}},
                                                        {"Borgo", 20, {3, 14, 5}},
                                                        {"Borgo", 5, {5, 16, 5}}}));
  EXPECT_EQ(s.classification, "INTERCITY");
  EXPECT_EQ(s.slowdown_stations.back().text, "Alfa");
  std::vector<std::pair<int, int32_t>> told;
  for (const SettingsProblem& p : problems) told.emplace_back(p.line, p.code);
  EXPECT_EQ(told, (std::vector<std::pair<int, int32_t>>{{1, 363}, {2, 368}, {3, 368}, {6, 368}}));
  EXPECT_EQ(problems[0].column, 12);  // the comma
  EXPECT_NE(problems[0].message.find("read as 1.0"), std::string::npos) << problems[0].message;
}

TEST(DocumentSettings, TheBuiltInFileReadsAsTheBuiltInSettings) {
  const DocumentSettings& s = builtin_document_settings();
  EXPECT_EQ(s.classification, "INTERCITY");
  EXPECT_EQ(s.locked_mass, "800T");
  EXPECT_FALSE(s.category);  // derived: "V200 C" from the highest limit
  EXPECT_EQ(s.recoveries.size(), 5u);
  EXPECT_EQ(s.prescriptions, (std::vector<PrescriptionSetting>{{2, "B-C", {8, 15, 1}}}));
  EXPECT_EQ(s.changes.size(), 5u);
  EXPECT_EQ(s.paragraphs.size(), 10u);
  EXPECT_EQ(settings_file_name("Corvale_Mirbosco", "731"), "Corvale_Mirbosco_731_documenti.txt");
}

}  // namespace
}  // namespace scenario
