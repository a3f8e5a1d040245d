// What a track cell's stored values read as: the speeds of a rank of speed
// indicator boards, negative values included, and the bytes of the stretch
// fields, each read back to what the readers laid.
#include "compiler/cell_values.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/compiler/line_source_fixture.h"

namespace scenario {

void PrintTo(const BoardSpeeds& s, std::ostream* os) { *os << s.left << "/" << s.right; }

namespace {

using testing::line_file;
using testing::run_line;

TEST(BoardSpeeds, ARankValueReadsAsTheSpeedsThatGiveItBack) {
  struct Case {
    int16_t value;
    BoardSpeeds speeds;
  };
  const Case cases[] = {
      {0, {0, 0}},
      {2828, {140, 140}},
      {606, {30, 30}},
      {99, {0, 495}},
      {32767, {1635, 335}},
      // A negative value keeps the right speed in 0 to 495 and takes its
      // sign on the left one.
      {-1, {-5, 495}},
      {-50, {-5, 250}},
      {-100, {-5, 0}},
      {-150, {-10, 250}},
      {-32768, {-1640, 160}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(board_speeds(c.value), c.speeds);
    EXPECT_EQ(board_speed_value(c.speeds.left, c.speeds.right), c.value);
  }
}

TEST(BoardSpeeds, BoardsWithANegativeLeftSpeedReadBackAsWritten) {
  // -5 × 20 + 250 / 5 = -50 for every rank.
  const auto r = run_line(line_file(220000, "indicatori_vmax,  1000,  -5,  -5,  -5,  0,  250,  250,  250,  0\r\n"));
  ASSERT_EQ(r.model.ErrorCode, 0);
  const TrackCell& cell = r.cell(21);
  ASSERT_EQ(cell.kind, cell_kind::kSpeedBoards);
  for (const int16_t v : {cell.value1, cell.value2, cell.value3}) EXPECT_EQ(board_speeds(v), (BoardSpeeds{-5, 250}));
}

TEST(StretchValues, EachByteReadsAsTheValueTheReadersLaid) {
  for (int per_mille = -100; per_mille <= 155; ++per_mille)
    ASSERT_EQ(stretch_value(&TrackCell::gradient, gradient_byte(per_mille)), per_mille) << per_mille;
  for (int kmh = 0; kmh <= 1275; kmh += 5) {
    const auto b = speed_byte(kmh);
    ASSERT_TRUE(b) << kmh;
    ASSERT_EQ(stretch_value(&TrackCell::speed, *b), kmh);
  }
  for (int adhesion = 0; adhesion <= 255; ++adhesion)
    ASSERT_EQ(stretch_value(&TrackCell::adhesion, adhesion_byte(adhesion)), adhesion);
  EXPECT_EQ(stretch_value(&TrackCell::montagna, 13), 13);
  EXPECT_EQ(stretch_value(&TrackCell::approach, 84), 84);
}

}  // namespace
// A signal's stored value reads as two values that give it back, whatever
// the 16 bits hold; the values a source writes (0 to 9 each) read as
// written.
TEST(SignalValues, EveryStoredValueReadsAsValuesThatGiveItBack) {
  for (const int16_t v : {int16_t{0}, int16_t{9}, int16_t{10}, int16_t{99}, int16_t{-1}, int16_t{-10}, int16_t{-11},
                          int16_t{32767}, int16_t{-32768}}) {
    const SignalValues s = signal_values(v);
    EXPECT_GE(s.right, 0) << v;
    EXPECT_LE(s.right, 9) << v;
    EXPECT_EQ(signal_value(static_cast<int32_t>(s.left), static_cast<int32_t>(s.right)), v) << v;
  }
  for (int left = 0; left <= 9; ++left)
    for (int right = 0; right <= 9; ++right) {
      const SignalValues s = signal_values(signal_value(left, right));
      EXPECT_EQ(s.left, left);
      EXPECT_EQ(s.right, right);
    }
}

}  // namespace scenario
