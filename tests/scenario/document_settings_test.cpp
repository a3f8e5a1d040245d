// The document settings file: every key read into its setting, lines that
// do not read refused with their line number, and the built-in train's file
// reading as the settings its documents are made with.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "scenario/document_settings.h"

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
  EXPECT_EQ(s.recoveries,
            (std::vector<RecoverySetting>{{"Beta, Nord", 15}, {"Gamma", 20}, {"Delta", -5}}));
  EXPECT_EQ(s.prescriptions, (std::vector<PrescriptionSetting>{{3, "B-C"}}));
  EXPECT_EQ(s.footnote, "Dalle ore 23.30, di notte, 160 Km/h.");
  EXPECT_EQ(s.changes, (std::vector<std::string>{"Prima modifica.", "Seconda, con virgola."}));
  EXPECT_EQ(s.paragraphs, (std::vector<std::string>{"Un paragrafo, lungo."}));
  EXPECT_EQ(s.thanks, "Grazie.");
  EXPECT_EQ(s.author, "Chi");

  // Nothing given: every setting at its default.
  EXPECT_EQ(read({}), DocumentSettings{});
}

TEST(DocumentSettings, PassesOverALineThatDoesNotReadAndSaysWhy) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"colore, rosso", "no key"},
      {"velocita massima, veloce", "a speed"},
      {"velocita massima, 0", "a speed"},
      {"velocita senza ripetizione, -5", "a speed"},
      {"recupero, 1.0", "minutes and a station"},
      {"recupero, 1.25, Beta", "minutes and a station"},
      {"recupero, uno, Beta", "minutes and a station"},
      {"prescrizioni, 0, B", "a slowdown's number"},
      {"prescrizioni, 2", "a slowdown's number"},
  };
  for (const auto& [line, says] : cases) {
    std::vector<SettingsProblem> problems;
    const DocumentSettings s = read({"autore, Chi", "", line, "massa bloccata, 300T"}, &problems);
    ASSERT_EQ(problems.size(), 1u) << line;
    EXPECT_EQ(problems[0].line, 3) << line;
    EXPECT_NE(problems[0].message.find(says), std::string::npos) << line << ": " << problems[0].message;
    // The lines around it are read, and what it would set keeps its default.
    DocumentSettings expected;
    expected.author = "Chi";
    expected.locked_mass = "300T";
    EXPECT_EQ(s, expected) << line;
  }
}

TEST(DocumentSettings, TheBuiltInFileReadsAsTheBuiltInSettings) {
  const DocumentSettings& s = builtin_document_settings();
  EXPECT_EQ(s.classification, "INTERCITY");
  EXPECT_EQ(s.locked_mass, "800T");
  EXPECT_FALSE(s.category);  // derived: "V200 C" from the highest limit
  EXPECT_EQ(s.recoveries.size(), 5u);
  EXPECT_EQ(s.prescriptions, (std::vector<PrescriptionSetting>{{2, "B-C"}}));
  EXPECT_EQ(s.changes.size(), 5u);
  EXPECT_EQ(s.paragraphs.size(), 10u);
  EXPECT_EQ(settings_file_name("Corvale_Mirbosco", "731"), "Corvale_Mirbosco_731_documenti.txt");
}

}  // namespace
}  // namespace scenario
