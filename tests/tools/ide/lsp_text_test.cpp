// The editor's text and the compiler's bytes: one byte per character, line
// ends as the field reader ends lines, and UTF-16 columns for characters
// outside the basic plane.
#include "tools/ide/lsp_text.h"

#include <gtest/gtest.h>

namespace scenario::tool::lsp {
namespace {

TEST(LspText, EveryCharacterIsOneByteAndColumnsCountUtf16Units) {
  // "Città" has a letter of two UTF-8 bytes, the train a character of four
  // (two UTF-16 units) that the code page lacks.
  const SourceText t("stazione, Citt\xC3\xA0 \xF0\x9F\x9A\x86 Alta, x\r\nnext");
  EXPECT_EQ(t.cp1252(), "stazione, Citt\xE0 ? Alta, x\r\nnext");
  const size_t alta = t.cp1252().find("Alta");
  EXPECT_EQ(t.position_of(alta), (Position{0, 19}));  // two units for the train
  EXPECT_EQ(t.offset_of(Position{0, 19}), alta);
  // Inside the pair of units: the character before.
  EXPECT_EQ(t.offset_of(Position{0, 17}), t.cp1252().find('?'));
  const size_t x = t.cp1252().find('x');
  EXPECT_EQ(t.position_of(x), (Position{0, 25}));
  EXPECT_EQ(t.line_column_of(x), (std::pair<int, int>{1, static_cast<int>(x) + 1}));
  EXPECT_EQ(t.position_of(t.cp1252().find("next")), (Position{1, 0}));
  // Beyond a line's end: its end; beyond the last line: the text's end.
  EXPECT_EQ(t.offset_of(Position{0, 500}), t.cp1252().find('\r'));
  EXPECT_EQ(t.offset_of(Position{9, 0}), t.cp1252().size());
}

TEST(LspText, LinesEndAsTheFieldReaderEndsThem) {
  const SourceText t("a\r\nb\nc\rd");
  ASSERT_EQ(t.line_count(), 4u);
  EXPECT_EQ(t.line_bytes(0), "a");
  EXPECT_EQ(t.line_bytes(2), "c");
  EXPECT_EQ(t.offset_of(4, 1), 7u);
  EXPECT_EQ(t.position_of(7), (Position{3, 0}));
}

TEST(LspText, AFileOfTheCodePageKeepsItsBytes) {
  // The five bytes the code page leaves undefined stay as they are.
  const SourceText t = SourceText::from_cp1252("Perugia \x81\xE8\r\n");
  EXPECT_EQ(t.cp1252(), "Perugia \x81\xE8\r\n");
  EXPECT_EQ(t.utf8(), "Perugia \xC2\x81\xC3\xA8\r\n");
  EXPECT_EQ(t.position_of(10), (Position{0, 10}));
}

}  // namespace
}  // namespace scenario::tool::lsp
