// What the field table says the compiler does with each field, held against
// the compiler: every record's example is compiled, and the member, the
// cells, the object and the zone its fields' effects name are found in the
// model; a station's zone is the one its length's description gives, shape
// by shape; a curve of each class draws the radius its class stands for.
#include "compiler/field_effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "compiler/arith.h"
#include "compiler/curve_classes.h"
#include "compiler/memorizza_dati.h"
#include "compiler/record_examples.h"
#include "compiler/record_members.h"
#include "compiler/signals_stations.h"
#include "compiler/source_fields.h"
#include "compiler/source_formats.h"
#include "compiler/source_store.h"
#include "compiler/station_kinds.h"
#include "tests/compiler/line_source_fixture.h"
#include "tests/markdown_tables.h"

namespace scenario {
namespace {

using formats::Effect;
using formats::EffectKind;
using formats::FieldFormat;
using formats::RecordFormat;

constexpr int32_t kRoute = 220000;

// Both sources compiled in memory with the plan of the line.
RouteModel compiled(const std::string& line, const std::string& train) {
  RouteModel m;
  reset_model(m, 1);
  MemorySources sources;
  sources.set(SourceKind::kLine, line);
  sources.set(SourceKind::kTrain, train);
  CompileContext ctx(m, sources);
  memorizza_dati(ctx);
  return m;
}

const std::string kLengthLine = "lunghezza percorso,    " + std::to_string(kRoute) + "\r\n";

// The sources that hold one record's example and otherwise only what a
// compile needs: the route length and empty parts.
RouteModel compiled_example(const RecordFormat& r, std::string_view row, bool general, bool line) {
  const std::string example = std::string(row) + "\r\n";
  const std::string plain_line = testing::line_file(kRoute, "");
  const std::string plain_train = "[generale]\r\n[fine]\r\n";
  if (general) {
    const bool is_length = &r == &formats::general_record(keywords::kLength);
    return compiled("[generale]\r\n" + (is_length ? "" : kLengthLine) + example + "[curve]\r\n[fine]\r\n", plain_train);
  }
  if (line) return compiled(testing::line_file(kRoute, example), plain_train);
  return compiled(plain_line, "[generale]\r\n" + example + "[fine]\r\n");
}

// The value a member keeps of a value assigned to it.
int64_t as_kept(RecordMember member, int64_t value) {
  ScenarioRecord scratch;
  store_member(scratch, member, value);
  return member_value(scratch, member);
}

uint8_t TrackCell::*byte_of(formats::CellByte b) {
  switch (b) {
    case formats::CellByte::kGradient:
      return &TrackCell::gradient;
    case formats::CellByte::kSpeed:
      return &TrackCell::speed;
    case formats::CellByte::kAdhesion:
      return &TrackCell::adhesion;
    case formats::CellByte::kMontagna:
      return &TrackCell::montagna;
  }
  return &TrackCell::gradient;
}

TEST(FieldEffects, EachRecordsExampleCompilesToWhatItsFieldsSay) {
  struct Part {
    std::span<const RecordFormat> records;
    bool general, line;
  };
  for (const Part& part : {Part{formats::general_records(), true, false}, Part{formats::line_records(), false, true},
                           Part{formats::train_records(), false, false}}) {
    for (const RecordFormat& r : part.records) {
      const std::string_view row = formats::record_example(r).row;
      SCOPED_TRACE(std::string(row));
      const RouteModel m = compiled_example(r, row, part.general, part.line);
      ASSERT_EQ(m.ErrorCode, 0);
      const std::string text = std::string(row) + "\r\n";
      SourceFields in(SourceKind::kTrain, text);
      (void)in.text();  // the keyword
      const formats::RecordValues values(in, r);
      // A station of the train source is its first record.
      const ScenarioRecord& station = m.table[1];

      for (const FieldFormat& f : r.fields) {
        SCOPED_TRACE(std::string(f.name));
        const int64_t value = f.type == formats::FieldType::kText ? 0 : values.number(f.name);
        if (f.lands.how == Landing::kAsRead) {
          if (f.lands.member == RecordMember::kText) {
            EXPECT_EQ(station.text, values.text());
          } else if (station_clears(f.lands.member, 1, station.kind, static_cast<int32_t>(values.number("lunghezza")))
                         .empty()) {
            EXPECT_EQ(member_value(station, f.lands.member), as_kept(f.lands.member, value));
          }
        }
        const Effect& e = f.effect;
        switch (e.kind) {
          case EffectKind::kNone:
            break;
          case EffectKind::kKept: {
            const int64_t added = !e.added_with.empty() && values.number(e.added_with) == 1 ? e.added : 0;
            const int64_t expected = as_kept(e.member, value + added);
            bool found = false;
            for (int k = e.first_record; k <= e.last_record; ++k)
              found = found || member_value(m.table[static_cast<size_t>(k)], e.member) == expected;
            EXPECT_TRUE(found) << member_name(e.member) << " " << expected;
            break;
          }
          case EffectKind::kCellRun: {
            const int64_t first = stretch_cell(static_cast<int32_t>(values.number(e.from)));
            const uint8_t expected = formats::cell_byte_value(e.byte, value);
            EXPECT_NE(expected, 0) << "the example tells nothing when it keeps 0";
            EXPECT_EQ(m.cell(first).*byte_of(e.byte), expected) << "cell " << first;
            if (!e.to.empty()) {
              const auto last = static_cast<int64_t>(
                  round_half_even(static_cast<double>(values.number(e.to)) / 50.0 - 1.0));
              EXPECT_EQ(m.cell(last).*byte_of(e.byte), expected) << "cell " << last;
              EXPECT_NE(m.cell(last + 1).*byte_of(e.byte), expected) << "cell " << last + 1;
            }
            if (first > 0) {
              EXPECT_NE(m.cell(first - 1).*byte_of(e.byte), expected) << "the cell before " << first;
            }
            break;
          }
          case EffectKind::kObject: {
            const auto at = static_cast<int32_t>(value + (e.from.empty() ? 0 : values.number(e.from)));
            const int64_t cell = e.cell == formats::CellOf::kObject ? object_cell(at) : stretch_cell(at);
            EXPECT_EQ(m.cell(cell).kind, e.cell_kind) << "cell " << cell;
            break;
          }
          case EffectKind::kZone: {
            const ZoneEnds zone = station_zone(station.kind, static_cast<int32_t>(values.number("posizione")),
                                               static_cast<int32_t>(value), values.number("flag3") != 0);
            EXPECT_EQ(station.long1, low32(zone.start));
            EXPECT_EQ(station.long2, low32(zone.end));
            break;
          }
        }
      }
    }
  }
}

// The zone of a station as its length's description gives it, for every
// shape: the kind decides how far it reaches back and on, and flag3 adds
// 50 m only to a centred zone. The station is the second, so that flag3 is
// not cleared as the first station's is.
TEST(FieldEffects, AStationsZoneIsTheOneItsLengthDescribes) {
  struct Case {
    int kind;
    int32_t position, length;
    int flag3;
    int32_t start, end;
  };
  const Case cases[] = {
      {8, 17000, 400, 0, 16600, 17400},  // a stop: the whole length both ways
      {7, 17000, 400, 1, 16600, 17400},  // flag3 does not lengthen it
      {5, 17000, 400, 0, 16600, 17150},  // back the whole length, 150 m on
      {6, 17000, 400, 1, 16600, 17150},
      {30, 10800, 300, 0, 10650, 10950},  // a passing place: centred
      {25, 10800, 300, 1, 10650, 11000},
      {1, 10800, 300, 0, 10650, 10950},  // a stop of another kind: centred too
      {24, 10800, 300, 2, 10650, 11000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::string second = "stazione, " + std::to_string(c.position) + ", " + std::to_string(c.kind) + ", " +
                               std::to_string(c.length) + ", 0, 0, " + std::to_string(c.flag3) +
                               ", 0, 0, 0, 0, 0, 0, 0, 10, 30, 0, Secondo\r\n";
    const RouteModel m = compiled(testing::line_file(kRoute, ""),
                                  "[generale]\r\nstazione, 1000, 1, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0, Primo\r\n" +
                                      second + "[fine]\r\n");
    ASSERT_EQ(m.ErrorCode, 0);
    const ScenarioRecord& r = m.table[2];
    EXPECT_EQ(r.long1, c.start);
    EXPECT_EQ(r.long2, c.end);
    const ZoneEnds zone = station_zone(c.kind, c.position, c.length, c.flag3 != 0);
    EXPECT_EQ(zone.start, c.start);
    EXPECT_EQ(zone.end, c.end);
  }
  // The words of the length field name each shape.
  const std::string words = formats::describe(formats::train_record(keywords::kStation).fields[2]);
  for (const char* part : {"posizione - lunghezza to posizione + 150 for kinds 5 and 6",
                           "posizione - lunghezza to posizione + lunghezza for kinds 7 and 8",
                           "posizione - lunghezza/2 to posizione + lunghezza/2 for every other kind, passing places too, "
                           "50 m further when flag3 is not 0"})
    EXPECT_NE(words.find(part), std::string::npos) << part << "\n" << words;
}

// The circle through three points of a plan.
double circumradius(double ax, double ay, double bx, double by, double cx, double cy) {
  const double a = std::hypot(bx - cx, by - cy), b = std::hypot(ax - cx, ay - cy), c = std::hypot(ax - bx, ay - by);
  const double twice_area = std::abs((bx - ax) * (cy - ay) - (by - ay) * (cx - ax));
  return a * b * c / (2.0 * twice_area);
}

// A curve of each class, to the right and to the left, laid by the line
// reader: the circle through its first points is the class's radius, and
// over its whole length it turns as a circle of that radius would, within
// the little its steps lengthen.
TEST(CurveClasses, EachDrawsTheRadiusItStandsFor) {
  const long metres[] = {10000, 5000, 2500, 1000, 500, 333};
  constexpr int32_t kStart = 1000, kLength = 300;
  for (const CurveClass& c : kCurveClasses) {
    const std::optional<double> radius = curve_class_radius(c.number);
    ASSERT_TRUE(radius);
    EXPECT_EQ(std::lround(*radius), metres[c.number - 1]) << "class " << c.number;
    for (const char side : {'d', 's'}) {
      const std::string keyword = std::string("curva") + side + std::to_string(c.number);
      SCOPED_TRACE(keyword);
      const auto run = testing::run_line(
          testing::line_file(20000, keyword + ", " + std::to_string(kStart) + ", " + std::to_string(kLength) + "\r\n"));
      ASSERT_EQ(run.model.ErrorCode, 0);
      const LineProfile& p = run.model.profile;
      auto x = [&](int32_t m) { return p.value(m, 0); };
      auto y = [&](int32_t m) { return p.value(m, 1); };
      // The plan runs straight up to the curve's first metre, then turns.
      const double first = circumradius(x(kStart - 1), y(kStart - 1), x(kStart), y(kStart), x(kStart + 1), y(kStart + 1));
      EXPECT_NEAR(first / *radius, 1.0, 1e-9) << first;
      // The turn over the whole curve against the metres run.
      const double sx = x(kStart) - x(kStart - 1), sy = y(kStart) - y(kStart - 1);
      const int32_t end = kStart + kLength;
      const double ex = x(end) - x(end - 1), ey = y(end) - y(end - 1);
      const double turned = std::atan2(sx * ey - sy * ex, sx * ex + sy * ey);
      EXPECT_EQ(turned < 0, side == 'd') << "curvad turns right, curvas left";
      double run_metres = 0;
      for (int32_t m = kStart + 1; m <= end; ++m) run_metres += std::hypot(x(m) - x(m - 1), y(m) - y(m - 1));
      EXPECT_NEAR(run_metres / std::abs(turned) / *radius, 1.0, 1e-3);
    }
  }
  EXPECT_FALSE(curve_class_radius(0));
  EXPECT_FALSE(curve_class_radius(7));
  EXPECT_EQ(curve_class("curva61"), 1);  // the digits are tried from 1 on
  EXPECT_EQ(curve_class("curvad"), std::nullopt);
}

// The format page gives every class with its radius to the metre.
TEST(CurveClasses, TheFormatPageGivesTheRadiusOfEachClass) {
  const auto rows = testing::markdown_rows_under(SCENARIO_FORMAT_PAGE, "Curve classes");
  ASSERT_EQ(rows.size(), std::size(kCurveClasses) + 1);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"class", "keywords", "radius"}));
  for (const CurveClass& c : kCurveClasses) {
    const auto& row = rows[static_cast<size_t>(c.number)];
    const std::string n = std::to_string(c.number);
    EXPECT_EQ(row, (std::vector<std::string>{n, "`curvad" + n + "`, `curvas" + n + "`",
                                             std::to_string(std::lround(*curve_class_radius(c.number))) + " m"}));
  }
}

}  // namespace
}  // namespace scenario
