// The driver documents of a compile's records and the warnings of what they
// cut or drop: each warning stands at the field or setting it concerns,
// texts in messages are converted once, and no line of the settings file
// is passed over in silence.
#include "tools/checks/document_warnings.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/memorizza_dati.h"
#include "compiler/source_store.h"
#include "scenario/cp1252.h"
#include "tests/support/file_bytes.h"

namespace scenario::tool {
namespace {

using scenario::testing::crlf_text;

// One compile of the sources in memory, keeping the records it entered.
struct Compile {
  RouteModel model;
  RecordReads records;
};

class Listening : public CompileObserver {
 public:
  void error_recorded(const ErrorEvent&) override {}
};

Compile compile(const std::string& line, const std::string& train) {
  Compile c;
  MemorySources sources{line, train};
  Listening listening;
  CompileContext ctx{c.model, sources, &listening};
  reset_model(c.model, 0);
  memorizza_dati(ctx);
  c.records = std::move(ctx.records);
  return c;
}

const std::string kLine = crlf_text({"[generale]", "lunghezza percorso, 30000", "[fine]"});

// Windows-1252 as the compile reads it, from UTF-8 lines.
std::string train_text(std::initializer_list<std::string_view> lines) { return *utf8_to_cp1252(crlf_text(lines)); }

struct Checked {
  std::optional<DriverDocuments> documents;
  std::vector<Diagnostic> diagnostics;
};

Checked check(const std::string& train, const std::string& settings = {}) {
  const Compile c = compile(kLine, train);
  Checked out;
  DocumentInput in{"R_linea.txt", "R_1-.txt", train, &c.records, settings.empty() ? "" : "R_1_documenti.txt",
                   settings, "R", "1", &c.model};
  out.documents = document_check(in, [&](Diagnostic d) { out.diagnostics.push_back(std::move(d)); });
  return out;
}

const Diagnostic* with_code(const Checked& c, int32_t code) {
  for (const Diagnostic& d : c.diagnostics)
    if (d.code == code) return &d;
  return nullptr;
}

// A slowdown between two stations whose names together are too wide for
// the order's column; the second name holds an "à".
const std::string kTrain = train_text({
    "[generale]",
    "[vel_limite]",
    "velocita, 0, 100",
    "[stazioni]",
    "stazione, 1000, 2, 200, 0,0,0, 0,0,0, 0,0,0, 0, 12,10,0, Pian dei Larici",
    "stazione, 9000, 2, 200, 0,0,0, 0,0,0, 0,0,0, 0, 12,20,30, Roccavento Città",
    "[rallentamenti]",
    "rallentamento, 4000, 60, 300, 0, 0, 0",
    "[fine]",
});

TEST(DocumentWarnings, EachStandsAtItsFieldWithItsTextAsWritten) {
  const Checked c = check(kTrain);
  ASSERT_TRUE(c.documents);
  // The cut text is made of both names: it stands at the longer, whose
  // column is that of the name in its line, and names the other.
  const Diagnostic* cut = with_code(c, 360);
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->file, "R_1-.txt");
  EXPECT_EQ(cut->line, 6);
  EXPECT_EQ(cut->column, 61);
  EXPECT_EQ(cut->length, 16);
  // Windows-1252 in the message, as every diagnostic holds it: "à" is one byte.
  EXPECT_NE(cut->message.find("\"Pian dei Larici - Roccavento Citt\xE0\""), std::string::npos) << cut->message;
  EXPECT_EQ(cut->message.find("\xC3"), std::string::npos) << cut->message;
  // What to do: the name to shorten, or the text the settings may give.
  EXPECT_NE(cut->remedy.find("fra le stazioni, 1, "), std::string::npos) << cut->remedy;
  EXPECT_NE(cut->remedy.find("\"Roccavento Citt\xE0\""), std::string::npos) << cut->remedy;
  ASSERT_EQ(cut->related.size(), 1u);
  EXPECT_EQ(cut->related[0].line, 5);
  // The seconds the sheet does not show, at their field.
  const Diagnostic* seconds = with_code(c, 369);
  ASSERT_NE(seconds, nullptr);
  EXPECT_EQ(seconds->line, 6);
  EXPECT_EQ(seconds->column, 58);
  EXPECT_NE(seconds->message.find("12.20.30"), std::string::npos) << seconds->message;

  // The setting the remedy names gives the order's text, and nothing is cut.
  const Checked given = check(kTrain, "fra le stazioni, 1, Larici - Roccavento\r\n");
  EXPECT_EQ(with_code(given, 360), nullptr);
  const std::string order = cp1252_to_utf8(given.documents->order.bytes);
  EXPECT_NE(order.find("| Larici - Roccavento "), std::string::npos) << order;
}

TEST(DocumentWarnings, SettingsThatNameNothingOrDoNotReadAreTold) {
  struct Case {
    std::string line;
    int32_t code;
    int column;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"recupero, 0.5, Rocavento Città", 364, 16, "did you mean \"Roccavento Citt\xE0\"?"},
      {"recupero, 2, Nessuna Stazione", 364, 14, "no station of the train"},
      {"recupero, 1,0, Pian dei Larici", 363, 12, "decimal comma"},
      {"recupro, 1.0, Pian dei Larici", 366, 1, "did you mean \"recupero\"?"},
      {"prescrizioni, 3, B", 364, 15, "the train has 1 slowdown"},
      {"fra le stazioni, 2, Altrove", 364, 18, "the train has 1 slowdown"},
      {"60, velocita massima", 365, 5, "stands after its value"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.line);
    const std::string settings = *utf8_to_cp1252("autore, Chi\r\n" + k.line + "\r\n");
    const Checked c = check(kTrain, settings);
    const Diagnostic* d = with_code(c, k.code);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->file, "R_1_documenti.txt");
    EXPECT_EQ(d->line, 2);
    EXPECT_EQ(d->column, k.column);
    EXPECT_NE(d->message.find(k.says), std::string::npos) << d->message;
  }
}

// Settings files drawn at random (from a fixed seed) of keys, misspelt
// keys, values in and out of place, decimal commas, stations that are and
// are not the train's, slowdowns it has and has not, lines given twice.
// Every line of the file is blank, or gives a setting the documents show
// (leaving the line out changes their bytes), or has a diagnostic at it:
// no byte of the file is passed over in silence.
TEST(DocumentWarnings, NoLineOfTheSettingsIsPassedOverInSilence) {
  std::mt19937 rng(20261212);
  auto pick = [&](std::initializer_list<std::string_view> from) {
    return std::string(*(from.begin() + std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng)));
  };
  auto number = [&](int low, int high) { return std::to_string(std::uniform_int_distribution<int>(low, high)(rng)); };
  auto drawn_line = [&]() -> std::string {
    const std::string station = pick({"Pian dei Larici", "Roccavento Città", "Rocavento Città", "Altrove", ""});
    switch (std::uniform_int_distribution<int>(0, 15)(rng)) {
      case 0: return "";
      case 1: return "   ";
      case 2: return pick({"classificazione", "massa bloccata", "categoria", "nota in calce", "linea", "autore",
                           "ringraziamenti", "modifica", "paragrafo", "classificazion", "colore"}) +
                     ", " + pick({"REGIONALE", "Città alta", "X"}) + number(1, 99);
      case 3: return "velocita massima, " + pick({number(60, 99), "veloce", "0"});
      case 4: return "velocita senza ripetizione, " + pick({number(60, 99), "-5"});
      case 5: return "recupero, " + pick({"1.0", "0.5", "2", "1,0", "1,25", "uno", "1.25"}) + ", " + station;
      case 6: return "recupero, " + number(1, 3) + ", Pian dei Larici";
      case 7: return "prescrizioni, " + pick({"1", "2", "0", "x"}) + ", " + pick({"B", "B-C", ""});
      case 8: return "fra le stazioni, " + pick({"1", "2"}) + ", " + pick({"Larici - Roccavento", "Qui", ""});
      case 9: return pick({"REGIONALE, classificazione", "1.0, Pian dei Larici, recupero"});
      case 10: return pick({"recupro", "autore Chi", "modifica", "prescrizioni"}) + pick({"", ", 1", ",,"});
      case 11: return pick({"riferimento fine del file", "# una nota", "\t"});
      default: return pick({"modifica, ", "paragrafo, ", "autore, ", "ringraziamenti, "}) + "Testo " + number(1, 999);
    }
  };
  for (int round = 0; round < 150; ++round) {
    std::vector<std::string> lines;
    const int count = std::uniform_int_distribution<int>(1, 12)(rng);
    for (int i = 0; i < count; ++i) lines.push_back(drawn_line());
    auto file_of = [&](size_t without) {
      std::string text;
      for (size_t i = 0; i < lines.size(); ++i)
        if (i != without) text += lines[i] + "\r\n";
      return *utf8_to_cp1252(text);
    };
    const Checked all = check(kTrain, file_of(lines.size()));
    ASSERT_TRUE(all.documents);
    for (size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE(file_of(lines.size()));
      SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + lines[i]);
      if (lines[i].find_first_not_of(" \t") == std::string::npos) continue;
      // Told at the line, or the line gives again what an earlier line gave,
      // and that earlier line is told.
      const std::string again = "given again on line " + std::to_string(i + 1) + ",";
      bool told = false;
      for (const Diagnostic& d : all.diagnostics)
        told = told || (d.file == "R_1_documenti.txt" && d.code &&
                        (d.line == static_cast<int>(i + 1) || d.message.find(again) != std::string::npos));
      if (told) continue;
      const Checked without = check(kTrain, file_of(i));
      const DriverDocuments& a = *all.documents;
      const DriverDocuments& b = *without.documents;
      EXPECT_TRUE(a.sheet.bytes != b.sheet.bytes || a.order.bytes != b.order.bytes || a.notes.bytes != b.notes.bytes)
          << "the line is neither read into the documents nor told";
    }
  }
}

}  // namespace
}  // namespace scenario::tool
