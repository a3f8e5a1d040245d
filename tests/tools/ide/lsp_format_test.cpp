// Formatting aligns records in columns and never changes what a pair of
// sources compiles to: the built-in sources, the blank scenario and a
// fixture full of the format's traps are formatted and compiled before and
// after, byte for byte.
#include "tools/ide/lsp_format.h"

#include <gtest/gtest.h>

#include "scenario/builtin_texts.h"
#include "scenario/text_file.h"
#include "tools/cli/blank_scenario.h"
#include "tools/session/compiled_sources.h"

namespace scenario::tool::lsp {
namespace {

std::string formatted(const std::string& bytes, SourceKind kind) {
  const SourceText text = SourceText::from_cp1252(bytes);
  return with_edits(bytes, align_records(text, read_for_editor(text, kind)));
}

struct Pair {
  const char* name;
  std::string line, train, route, number;
};

// Spaces before commas (empty fields), a clock of space-separated numbers,
// trailing spaces after a number (an empty field at the line end), records
// over two lines and two on one line, separator lines, negative values,
// names with spaces and a comma, and a keyword run into its number.
const char* const kTrapLine =
    "prose before the header, 12 , x\r\n"
    "[generale]\r\n"
    "lunghezza percorso,20000\r\n"
    "progressiva chilometrica uno,   2000,218400, 1\r\n"
    "ripetizione segnali 9 codici,1000 ,  9000\r\n"
    "[pendenze]\r\n"
    "----------\r\n"
    "pendenza, 100,2\r\n"
    "pendenza,  5600,   -12\r\n"
    "pendenza, 9800,-3   \r\n"
    "pendenza, 12000,\r\n  4\r\n"
    "curvad3, 4500,250\r\ncurvas12, 6000, 80\r\n"
    "montagna,  8000,9000, 12\r\n"
    "cartello_indicatore,1700,   (P.253) , via\r\n"
    "cartello_indicatore,  2100,(P. 1)\r\n"
    "indicatori_vmax, 5050,  110,  115,  120,  0,  ,  ,  ,  0\r\n"
    "indicatori_vmax,18100,140,160,160,2,140,160,160,2\r\n"
    "[fine]\r\n";
const char* const kTrapTrain =
    "[generale]\r\n"
    "numero vetture,16\r\n"
    "orologio,    15              4             15\r\n"
    "sabbia,300   \r\n"
    "[stazioni]\r\n"
    "stazione,    4200,  2,  200,  1, 0, 0,  1,1,0,  2,1,1,    1,  12,13, 0, Corvale Borgo\r\n"
    "stazione,5000,30,100,1,0,0,1,1,0,2,1,1,1,12,14,0,   Ponte  Leccio  \r\n"
    "stazione, 6000, 2, 200, 1, 0, 0, 1,1,0, 2,1,1, 1, 12,15, 0, Bivio, segnale, 7300, 2,4,1,1,0,2,2,1,1,0\r\n"
    "[segnali]\r\n"
    "segnale   2800, 2, 4, 1,  1, 0,    2,  2,1,1, 115\r\n"
    "segnale,    3800,   2, 2, 3,  1, 0,    2,  2,1,1, 0\r\n"
    "segnale,4500,2,3,1,1,0,0,0,0,0,0\r\n"
    "segnale, 10450 ,2,3,1,1,0,0,0,0,0,0\r\n"
    "rallentamento, 9250, 80, 800, 0, 1, 0\r\n"
    "abbattimento,   10000,   270\r\n"
    "[fine]\r\n";

std::vector<Pair> pairs() {
  const auto blank = blank_scenario_files();
  return {
      {"built-in", encode_lines(builtin_line_text()), encode_lines(builtin_train_text()), kBuiltinRouteName,
       kBuiltinTrainNumber},
      {"blank", blank[0].bytes, blank[1].bytes, kBlankRoute, kBlankTrain},
      {"traps", kTrapLine, kTrapTrain, "T", "1"},
  };
}

CompiledBytes compiled(const std::string& line, const std::string& train, const Pair& p) {
  return compiled_bytes(compile_pair({line, train, p.route, p.number, {}}));
}

TEST(LspFormat, NeverChangesWhatThePairCompilesTo) {
  for (const Pair& p : pairs()) {
    const std::string line = formatted(p.line, SourceKind::kLine);
    const std::string train = formatted(p.train, SourceKind::kTrain);
    EXPECT_NE(line, p.line) << p.name << ": nothing was aligned";
    EXPECT_NE(train, p.train) << p.name << ": nothing was aligned";
    const CompiledBytes before = compiled(p.line, p.train, p);
    EXPECT_EQ(compiled(line, train, p), before) << p.name;
    EXPECT_EQ(compiled(line, p.train, p), before) << p.name;
    EXPECT_EQ(compiled(p.line, train, p), before) << p.name;
    // Formatting again changes nothing.
    EXPECT_EQ(formatted(line, SourceKind::kLine), line) << p.name;
    EXPECT_EQ(formatted(train, SourceKind::kTrain), train) << p.name;
  }
}

TEST(LspFormat, AlignsNumbersToTheRightAndTextsToTheLeft) {
  const std::string train = formatted(kTrapTrain, SourceKind::kTrain);
  // The first two stations make one block; the third shares its line with
  // a signal and is left as it is. Each column keeps the narrowest gap the
  // block has before it: none after most commas here, as the second
  // station is written.
  EXPECT_NE(train.find("stazione,4200, 2,200,1,0,0,1,1,0,2,1,1,1,12,13,0, Corvale Borgo\r\n"
                       "stazione,5000,30,100,1,0,0,1,1,0,2,1,1,1,12,14,0, Ponte  Leccio  \r\n"
                       "stazione, 6000, 2, 200,"),
            std::string::npos)
      << train;
  // A record alone has no column to keep to: it stays as written.
  EXPECT_NE(train.find("orologio,    15              4             15\r\n"), std::string::npos) << train;
  // Records that read out of step are left as they are: the empty field a
  // space before a comma makes, the empty field trailing spaces make at a
  // line's end, and a keyword run into its number.
  EXPECT_NE(train.find("\r\nsegnale, 10450 ,2,3,1,1,0,0,0,0,0,0\r\n"), std::string::npos) << train;
  EXPECT_NE(train.find("\r\nsabbia,300   \r\n"), std::string::npos) << train;
  EXPECT_NE(train.find("\r\nsegnale   2800, 2, 4, 1,  1, 0,    2,  2,1,1, 115\r\n"), std::string::npos) << train;
  const std::string line = formatted(kTrapLine, SourceKind::kLine);
  EXPECT_NE(line.find("indicatori_vmax, 5050,110,115,120,0,   ,   ,   ,0\r\n"
                      "indicatori_vmax,18100,140,160,160,2,140,160,160,2\r\n"),
            std::string::npos)
      << line;
  EXPECT_NE(line.find("pendenza,  100,  2\r\npendenza, 5600,-12\r\n"), std::string::npos) << line;
  EXPECT_NE(line.find("pendenza, 12000,\r\n  4\r\n"), std::string::npos) << line;
  EXPECT_NE(line.find("prose before the header, 12 , x\r\n"), std::string::npos) << line;
}

}  // namespace
}  // namespace scenario::tool::lsp
