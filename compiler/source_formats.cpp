/*
 * Holds, as constexpr tables, the field layout of every keyword record of the general, line and
 * train sources. Each FieldFormat gives a field's type, name, unit, meaning and the Range it must
 * keep, plus where its value lands. The tables are indexed by the keyword row enums, and
 * static_asserts tie their counts together. The helpers below turn a Range into the text a field
 * expects and describe a field. RecordFields and RecordValues read a record's fields from
 * SourceFields in table order and tag any failure with the field that failed.
 */
#include "compiler/source_formats.h"

#include <iterator>
#include <limits>
#include <stdexcept>

#include "compiler/route_model.h"

namespace scenario::formats {

namespace {

namespace kw = keywords;

// One-letter aliases for the field types, so that each table row starts with its type the way the
// field table's type column does.
constexpr FieldType L = FieldType::kLong;
constexpr FieldType I = FieldType::kInteger;
constexpr FieldType B = FieldType::kByte;
constexpr FieldType T = FieldType::kText;

constexpr Beyond kRefused = Beyond::kRefused;

// A bound at a fixed value. It carries Beyond::kAccepted unless kRefused is passed, as the
// position ranges below do.
constexpr Bound fixed(int64_t v, Beyond beyond = Beyond::kAccepted) { return {Anchor::kFixed, v, beyond}; }
// A bound relative to the route length: route(6900) is the route length plus 6900 once bound_value
// knows that length. It always carries kRefused.
constexpr Bound route(int64_t v) { return {Anchor::kRouteLength, v, kRefused}; }
// Only low and high are set; the multiple, gap, length and after members keep their defaults.
constexpr Range between(Bound low, Bound high) {
  Range r;
  r.low = low;
  r.high = high;
  return r;
}
// Leaves the low bound default-constructed, so that only the high one is given.
constexpr Range up_to(Bound high) { return between(Bound{}, high); }
// Sets the multiple on a copy of r. With the default r, step(50) asks only for a multiple of 50,
// as the kilometre references do.
constexpr Range step(int64_t multiple, Range r = {}) {
  r.multiple_of = multiple;
  return r;
}
// Marks one value inside the range as excluded. expects prints except(10, between(fixed(1),
// fixed(19))) as "1 to 9, or 11 to 19".
constexpr Range except(int64_t gap, Range r) {
  r.has_gap = true;
  r.gap = gap;
  return r;
}
// A length from the field named: their sum stays within the bound.
constexpr Range ending_within(Bound high, std::string_view from) {
  Range r = up_to(high);
  r.length_from = from;
  return r;
}
// A range that only says the field must come after the named one; expects prints it as "after
// inizio".
constexpr Range after(std::string_view field) {
  Range r;
  r.after = field;
  return r;
}

// The range every placed object's position must keep: the grid runs to the
// route length plus 7000 m, and the object cell needs 100 m of it. A stretch
// (gradient, speed limit, adhesion, curve) is bounded from above only.
constexpr Range kObjectPosition = between(fixed(0, kRefused), route(6900));
// Same upper bound as kObjectPosition, but it accepts values down to -75 instead of 0.
constexpr Range kBoardPosition = between(fixed(-75, kRefused), route(6900));
constexpr Range kStretchPosition = up_to(route(6900));
constexpr Range kDigit = between(fixed(0), fixed(9));
constexpr Range kFlag = between(fixed(0), fixed(1));
constexpr Range kBoardSpeed = between(fixed(0), fixed(1600));
// An empty Range. expects then falls back to the type's own span, for example "0 to 255" for a
// byte field or "any 32-bit value" for an L field.
constexpr Range kTypeRange{};

// General section of the line source.
constexpr FieldFormat kLengthFields[] = {
    {L, "lunghezza", "m", "the route length; the track grid and the plan reach 7000 m beyond it",
     between(fixed(1), fixed(1000000, kRefused)), {}, kept(record::kTrain, RecordMember::kLong2)},
};
// The three references are put in descending order of posizione into
// records 81 to 83 (progressive_ordina).
constexpr FieldFormat kKilometreFields[] = {
    {L, "posizione", "m", "where along the line the reference stands", step(50), {},
     kept_in_one_of(record::kKilometreThree, record::kKilometreOne, RecordMember::kLong1)},
    {L, "progressiva", "m", "the kilometre reading at that place", step(50), {},
     kept_in_one_of(record::kKilometreThree, record::kKilometreOne, RecordMember::kLong2, "aggiunta", 100)},
    {L, "aggiunta", "", "1 adds 100 m to the kilometre reading", kFlag, {},
     kept_in_one_of(record::kKilometreThree, record::kKilometreOne, RecordMember::kLong3)},
};
// Background one is kept in long1 of record 85, two in long3, three in long2.
constexpr FieldFormat kBackgroundOneFields[] = {
    {L, "sfondo", "", "a background value, stored as given", kTypeRange, {},
     simulator_reads(kept(record::kRoute, RecordMember::kLong1))},
};
constexpr FieldFormat kBackgroundTwoFields[] = {
    {L, "sfondo", "", "a background value, stored as given", kTypeRange, {},
     simulator_reads(kept(record::kRoute, RecordMember::kLong3))},
};
constexpr FieldFormat kBackgroundThreeFields[] = {
    {L, "sfondo", "", "a background value, stored as given", kTypeRange, {},
     simulator_reads(kept(record::kRoute, RecordMember::kLong2))},
};
// Both ends must be multiples of 50. They land in long1 and long2 of the signals record.
constexpr FieldFormat kRepetitionFields[] = {
    {L, "inizio", "m", "start of the stretch with repeated cab-signal codes", step(50), {},
     kept(record::kSignals, RecordMember::kLong1)},
    {L, "fine", "m", "end of that stretch; 0 repeats no code (long3, the number of codes, is then 0)", step(50), {},
     kept(record::kSignals, RecordMember::kLong2)},
};

// The rows must follow the order of kw::kGeneralRows, because general_record indexes this array by
// that enum; the static_assert below checks only the count. The three kilometre rows share one
// field list.
constexpr RecordFormat kGeneral[] = {
    {kw::kGeneralRows[kw::kLength], "the route length", kLengthFields},
    {kw::kGeneralRows[kw::kKilometreThree],
     "the third kilometre reference; the three are kept in records 81 to 83, greatest posizione first",
     kKilometreFields},
    {kw::kGeneralRows[kw::kKilometreTwo],
     "the second kilometre reference; the three are kept in records 81 to 83, greatest posizione first",
     kKilometreFields},
    {kw::kGeneralRows[kw::kKilometreOne],
     "the first kilometre reference; the three are kept in records 81 to 83, greatest posizione first",
     kKilometreFields},
    {kw::kGeneralRows[kw::kBackgroundOne], "the first background value", kBackgroundOneFields},
    {kw::kGeneralRows[kw::kBackgroundTwo], "the second background value", kBackgroundTwoFields},
    {kw::kGeneralRows[kw::kBackgroundThree], "the third background value", kBackgroundThreeFields},
    {kw::kGeneralRows[kw::kRepetition],
     "the stretch with repeated cab-signal codes; the keyword names 4 or 9 codes, kept in long3 of record 86",
     kRepetitionFields},
};

// Line records.
constexpr FieldFormat kGradientFields[] = {
    {L, "posizione", "m", "where the gradient begins; it holds until the next one", kStretchPosition},
    {L, "pendenza", "per mille", "the gradient, rising positive; the last one is carried on to the third cell before the grid's end",
     between(fixed(-100), fixed(155)), {}, cell_run(CellByte::kGradient, "posizione")},
};
// The fixed upper bound makes expects print the length as "ending within the first 1000000 m".
constexpr FieldFormat kCurveFields[] = {
    {L, "inizio", "m", "where the curve begins; the plan runs straight up to this metre", kStretchPosition},
    {L, "lunghezza", "m", "the curve's length: the plan turns at its class's rate over these metres",
     ending_within(fixed(1000000, kRefused), "inizio")},
};
// tipo uses except, so its accepted values are 1 to 9 and 11 to 19. fine is checked only as lying
// after inizio.
constexpr FieldFormat kMontagnaFields[] = {
    {L, "inizio", "m", "where the section begins", between(fixed(-25, kRefused), route(6900))},
    {L, "fine", "m", "where the section ends", after("inizio")},
    {L, "tipo", "", "the section's type; above 10 also sets markers every 200 m; 3 for a section within 150 m of the last",
     except(10, between(fixed(1), fixed(19))), {},
     simulator_reads(cell_run(CellByte::kMontagna, "inizio", "fine"))},
};
// Going by the meaning texts, vas 100 and vad 80 pack into value1 as 100 * 20 + 80 / 5 = 2016. The
// kBoardSpeed ceiling keeps the largest pack, 1600 * 20 + 1600 / 5 = 32320, within a 16-bit signed
// value.
constexpr FieldFormat kSpeedBoardFields[] = {
    {L, "posizione", "m", "where both boards stand", kBoardPosition, {},
     places(CellOf::kObject, cell_kind::kSpeedBoards, "the boards")},
    {L, "vas", "km/h", "left board, speed for rank A", kBoardSpeed},
    {L, "vbs", "km/h", "left board, speed for rank B", kBoardSpeed},
    {L, "vcs", "km/h", "left board, speed for rank C", kBoardSpeed},
    {L, "strisces", "", "left board, stripe count; value4 keeps strisces * 10 + strisced", kDigit},
    {L, "vad", "km/h", "right board, speed for rank A; value1 keeps vas * 20 + vad / 5", kBoardSpeed},
    {L, "vbd", "km/h", "right board, speed for rank B; value2 keeps vbs * 20 + vbd / 5", kBoardSpeed},
    {L, "vcd", "km/h", "right board, speed for rank C; value3 keeps vcs * 20 + vcd / 5", kBoardSpeed},
    {L, "strisced", "", "right board, stripe count", kDigit},
};
// testo uses kTypeRange, so expects reports it as up to kMaxTextBytes bytes.
constexpr FieldFormat kSignBoardFields[] = {
    {L, "posizione", "m", "where the board stands", kBoardPosition, {},
     places(CellOf::kObject, cell_kind::kSignBoard, "the board")},
    {T, "testo", "", "the board text, up to the line end; kept in the next free record from 80 down, named by the cell",
     kTypeRange},
};

// Row order follows kw::kLineRows. The curve row is dropped when reading without the plan (see
// read_as_record).
constexpr RecordFormat kLine[] = {
    {kw::kLineRows[kw::kGradient], "a gradient", kGradientFields},
    {kw::kLineRows[kw::kCurve],
     "a curve, read only with the plan of the line: curvad1 to curvad6 turn right, curvas1 to curvas6 left",
     kCurveFields},
    {kw::kLineRows[kw::kMontagna], "a montagna section (tunnel, galleria)", kMontagnaFields},
    {kw::kLineRows[kw::kSpeedBoards], "a pair of speed indicator boards", kSpeedBoardFields},
    {kw::kLineRows[kw::kSignBoard], "a sign board with its text", kSignBoardFields},
};

// Train records.
constexpr FieldFormat kBrakedMassFields[] = {
    {L, "percentuale", "%", "the braked-mass percentage", kTypeRange, {}, kept(record::kTrain, RecordMember::kLong1)},
};
constexpr FieldFormat kCoachesFields[] = {
    {L, "vetture", "", "the number of coaches", kTypeRange, {}, kept(record::kTrain, RecordMember::kLong3)},
};
// velocita has a fixed ceiling of 1277, and a value above it carries kRefused.
constexpr FieldFormat kSpeedFields[] = {
    {L, "posizione", "m", "where the limit begins; it holds until the next one", kStretchPosition},
    {L, "velocita", "km/h", "the speed limit; the last one is carried on to the third cell before the grid's end",
     between(fixed(0), fixed(1277, kRefused)), {}, cell_run(CellByte::kSpeed, "posizione")},
};
constexpr FieldFormat kAdhesionFields[] = {
    {L, "posizione", "m", "where the adhesion begins; it holds until the next one", kStretchPosition},
    {L, "aderenza", "", "the adhesion value; the last one is carried on to the third cell before the grid's end", between(fixed(0), fixed(255)), {},
     simulator_reads(cell_run(CellByte::kAdhesion, "posizione"))},
};
constexpr FieldFormat kClockFields[] = {
    {I, "orologio1", "", "the first clock value, stored as given", kTypeRange, {},
     simulator_reads(kept(record::kSignals, RecordMember::kNum3))},
    {I, "orologio2", "", "the second clock value, stored as given", kTypeRange, {},
     simulator_reads(kept(record::kSignals, RecordMember::kNum4))},
    {I, "orologio3", "", "the third clock value, stored as given", kTypeRange, {},
     simulator_reads(kept(record::kSignals, RecordMember::kNum5))},
};
constexpr FieldFormat kSandFields[] = {
    {I, "sabbia", "", "the sand the train carries, stored as given", kTypeRange, {},
     simulator_reads(kept(record::kSignals, RecordMember::kNum1))},
};
// dx is limited to 0 to 2 so that the form code sx * 3 + dx splits back into its two parts through
// signal_forms. For example, sx 2 and dx 1 give 7, and 7 reads back as 2 and 1.
constexpr FieldFormat kSignalFields[] = {
    {L, "posizione", "m", "where the signal stands; four approach markers lie every 100 m before it",
     kObjectPosition, {}, places(CellOf::kObject, cell_kind::kSignal, "the signal")},
    {L, "sx", "", "left-hand form code; value4 keeps rapp * 10 + sx * 3 + dx", kDigit, {}, simulator_reads()},
    {L, "s1", "", "left-hand first value; value1 keeps s1 * 10 + d1", kDigit, {}, simulator_reads()},
    {L, "s2", "", "left-hand second value; value2 keeps s2 * 10 + d2", kDigit, {}, simulator_reads()},
    {L, "s3", "", "left-hand third value; value3 keeps s3 * 10 + d3", kDigit, {}, simulator_reads()},
    {L, "rapp", "", "an extra value, kept in the tens of the form", kDigit, {}, simulator_reads()},
    {L, "dx", "", "right-hand form code", between(fixed(0), fixed(2)), {}, simulator_reads()},
    {L, "d1", "", "right-hand first value", kDigit, {}, simulator_reads()},
    {L, "d2", "", "right-hand second value", kDigit, {}, simulator_reads()},
    {L, "d3", "", "right-hand third value", kDigit, {}, simulator_reads()},
    {L, "tempo", "", "a time value for a left form of 2, kept in the cell's timer; 0 for none, 1 to 100 read as 101",
     between(fixed(0), fixed(255)), {}, simulator_reads()},
};
// l must end within the route length plus 7000, counted from x. v stays within 0 to 32767, so
// low16 keeps it unchanged in value1. d_v covers the full 16-bit signed span.
constexpr FieldFormat kSlowdownFields[] = {
    {L, "x", "m", "where the slowdown begins; from 1500 m on, a warning board stands 1200 m before it",
     kObjectPosition, {}, places(CellOf::kObject, cell_kind::kSlowdownStart, "the slowdown's start")},
    {L, "v", "km/h", "the speed along it, kept in value1 of its cells", between(fixed(0), fixed(32767))},
    {L, "l", "m", "its length", ending_within(route(7000), "x"), {},
     places(CellOf::kObject, cell_kind::kSlowdownEnd, "the slowdown's end", "x")},
    {L, "f_tt", "", "1 when the limit holds for the whole length of the train; kept in value3 of its cells", kFlag},
    {L, "f_ta", "", "1 sets four marker cells before the warning board (none without a board)", kFlag},
    {L, "d_v", "", "an extra value for its cells' value2; 0 for none", between(fixed(-32768), fixed(32767)), {},
     simulator_reads()},
};
// codice has only an upper bound; any value of 0 or below turns the placement into a removal.
constexpr FieldFormat kCodeReductionFields[] = {
    {L, "posizione", "m", "where the cab-signal code changes", kObjectPosition, {},
     places(CellOf::kStretch, cell_kind::kCodeChange, "the change (a removal for a codice of 0 or below)")},
    {L, "codice", "", "the new cab-signal code, kept in value1; 0 or below removes the code", up_to(fixed(32767))},
};
// posizione must be a multiple of 50 from 0 up to the route length plus 6200, and lunghezza a
// multiple of 100. ore, minuti and secondi together make long4 in seconds: 1 h 2 min 3 s is 3723.
constexpr FieldFormat kStationFields[] = {
    {L, "posizione", "m", "where the station stands", step(50, between(fixed(0, kRefused), route(6200))),
     as_read(RecordMember::kLong3)},
    {B, "tipo", "", "the kind of place: below 25 the train stops, from 25 on it passes; it shapes the zone, and a stop of kind 5 or 6 has no approach markers", kTypeRange,
     as_read(RecordMember::kKind)},
    // With the position, the zone's start (long1) and end (long2).
    {L, "lunghezza", "m", "the zone's length; with posizione it gives the zone's start (long1) and end (long2)",
     step(100), computed(RecordMember::kLong1), zone()},
    {B, "flag0", "", "first attribute", kTypeRange, as_read(RecordMember::kFlag0), simulator_reads()},
    {B, "flag4", "", "second attribute; kept only for a zone of 600 m or more, never for the first station",
     kTypeRange, as_read(RecordMember::kFlag4), simulator_reads()},
    {B, "flag3", "", "third attribute; not 0 lengthens a centred zone by 50 m; cleared for kinds 5 to 8 and the first station",
     kTypeRange, as_read(RecordMember::kFlag3), simulator_reads()},
    {I, "num1", "", "fourth attribute", kTypeRange, as_read(RecordMember::kNum1), simulator_reads()},
    {I, "num2", "", "fifth attribute", kTypeRange, as_read(RecordMember::kNum2), simulator_reads()},
    {B, "flag1", "", "sixth attribute", kTypeRange, as_read(RecordMember::kFlag1), simulator_reads()},
    {I, "num3", "", "seventh attribute", kTypeRange, as_read(RecordMember::kNum3), simulator_reads()},
    {I, "num4", "", "eighth attribute", kTypeRange, as_read(RecordMember::kNum4), simulator_reads()},
    {I, "num5", "", "ninth attribute", kTypeRange, as_read(RecordMember::kNum5), simulator_reads()},
    {B, "flag2", "", "tenth attribute", kTypeRange, as_read(RecordMember::kFlag2), simulator_reads()},
    // The time of day in seconds.
    {L, "ore", "h", "the time of day: hours; long4 keeps the time in seconds", between(fixed(0), fixed(23)),
     computed(RecordMember::kLong4)},
    {L, "minuti", "min", "the time of day: minutes", between(fixed(0), fixed(59)), computed(RecordMember::kLong4)},
    {L, "secondi", "s", "the time of day: seconds", between(fixed(0), fixed(59)), computed(RecordMember::kLong4)},
    {T, "nome", "", "the station's name, up to the line end", kTypeRange, as_read(RecordMember::kText)},
};

// Row order follows kw::kTrainRows, which train_record relies on when it indexes.
constexpr RecordFormat kTrain[] = {
    {kw::kTrainRows[kw::kBrakedMass], "the braked-mass percentage", kBrakedMassFields},
    {kw::kTrainRows[kw::kCoaches], "the number of coaches", kCoachesFields},
    {kw::kTrainRows[kw::kSpeed], "a speed limit", kSpeedFields},
    {kw::kTrainRows[kw::kAdhesion], "an adhesion value", kAdhesionFields},
    {kw::kTrainRows[kw::kClock], "the clock", kClockFields},
    {kw::kTrainRows[kw::kSand], "the sand", kSandFields},
    {kw::kTrainRows[kw::kSignal], "a signal", kSignalFields},
    {kw::kTrainRows[kw::kSlowdown], "a slowdown", kSlowdownFields},
    {kw::kTrainRows[kw::kCodeReduction], "a cab-signal code change or removal", kCodeReductionFields},
    {kw::kTrainRows[kw::kStation],
     "a station or passing place; stations come in rising order, each zone at least 350 m after the previous one",
     kStationFields},
};

// These compare counts only; a row out of order would still compile.
static_assert(std::size(kGeneral) == std::size(kw::kGeneralRows));
static_assert(std::size(kLine) == std::size(kw::kLineRows));
static_assert(std::size(kTrain) == std::size(kw::kTrainRows));

}  // namespace

// The spans view static arrays, so they stay valid for the whole run.
std::span<const RecordFormat> general_records() { return kGeneral; }
std::span<const RecordFormat> line_records() { return kLine; }
std::span<const RecordFormat> train_records() { return kTrain; }

// The row is used unchecked as an array index, so it must be one of the enum's rows.
const RecordFormat& general_record(keywords::General row) { return kGeneral[row]; }
const RecordFormat& line_record(keywords::Line row) { return kLine[row]; }
const RecordFormat& train_record(keywords::Train row) { return kTrain[row]; }

// Compares addresses, so that without the plan only the curve entry of kLine is left unread as a
// record.
bool read_as_record(const RecordFormat& format, bool with_plan) {
  return with_plan || &format != &line_record(keywords::kCurve);
}

std::string_view type_name(FieldType type) {
  switch (type) {
    case FieldType::kLong:
      return "32-bit";
    case FieldType::kInteger:
      return "16-bit";
    case FieldType::kByte:
      return "byte";
    case FieldType::kText:
      return "text";
  }
  // Reached only for a value outside the four enumerators.
  return "";
}

// The default case covers both kLong and kText; the text bounds are never used, because expects
// returns earlier for text fields.
int64_t type_min(FieldType type) {
  switch (type) {
    case FieldType::kInteger:
      return std::numeric_limits<int16_t>::min();
    case FieldType::kByte:
      return std::numeric_limits<uint8_t>::min();
    default:
      return std::numeric_limits<int32_t>::min();
  }
}

int64_t type_max(FieldType type) {
  switch (type) {
    case FieldType::kInteger:
      return std::numeric_limits<int16_t>::max();
    case FieldType::kByte:
      return std::numeric_limits<uint8_t>::max();
    default:
      return std::numeric_limits<int32_t>::max();
  }
}

// A fixed bound prints as its number. route(6900) prints as "route length + 6900", route(-100) as
// "route length - 100", and route(0) as "route length".
std::string bound_text(const Bound& bound) {
  if (bound.anchor != Anchor::kRouteLength) return std::to_string(bound.value);
  if (bound.value == 0) return "route length";
  return std::string("route length ") + (bound.value < 0 ? "- " : "+ ") +
         std::to_string(bound.value < 0 ? -bound.value : bound.value);
}

// Returns nothing when the bound has no anchor, or when it is route-relative and the route length
// is still unknown. With a length of 10000, route(6900) gives 16900.
std::optional<int64_t> bound_value(const Bound& bound, std::optional<int64_t> route_length) {
  switch (bound.anchor) {
    case Anchor::kNone:
      return std::nullopt;
    case Anchor::kFixed:
      return bound.value;
    case Anchor::kRouteLength:
      if (!route_length) return std::nullopt;
      return *route_length + bound.value;
  }
  return std::nullopt;
}

// Builds the meaning, then "; kept in its record's" plus the member for as-read fields, then the
// effect text; an empty part adds nothing.
std::string describe(const FieldFormat& field) {
  std::string out(field.meaning);
  auto add = [&out](const std::string& part) {
    if (!part.empty()) out += "; " + part;
  };
  if (field.lands.how == Landing::kAsRead) add("kept in its record's " + std::string(member_name(field.lands.member)));
  add(effect_text(field.effect, field.name));
  return out;
}

// The keyword as written, followed by each field name after a comma; the gradient row reads as its
// keyword, then ", posizione, pendenza".
std::string field_row(const RecordFormat& record) {
  std::string row(record.keyword.written);
  for (const FieldFormat& f : record.fields) row.append(", ").append(f.name);
  return row;
}

// Picks the first matching form in this order: after, a length, a gap, two adjacent fixed values,
// a low and high pair, high only, low only. kFlag gives "0 or 1", and kObjectPosition gives "0 to
// route length + 6900".
std::string expects(const FieldFormat& field) {
  const Range& r = field.range;
  const bool low = r.low.anchor != Anchor::kNone, high = r.high.anchor != Anchor::kNone;
  std::string span;
  if (!r.after.empty()) {
    span = "after " + std::string(r.after);
  } else if (!r.length_from.empty()) {
    span = r.high.anchor == Anchor::kFixed ? "ending within the first " + bound_text(r.high) + " m"
                                           : "ending within " + bound_text(r.high);
  } else if (low && high && r.has_gap) {
    span = bound_text(r.low) + " to " + std::to_string(r.gap - 1) + ", or " + std::to_string(r.gap + 1) + " to " +
           bound_text(r.high);
  } else if (low && high && r.low.anchor == Anchor::kFixed && r.high.anchor == Anchor::kFixed &&
             r.high.value == r.low.value + 1) {
    span = bound_text(r.low) + " or " + bound_text(r.high);
  } else if (low && high) {
    span = bound_text(r.low) + " to " + bound_text(r.high);
  } else if (high) {
    span = "up to " + bound_text(r.high);
  } else if (low) {
    span = bound_text(r.low) + " or more";
  }
  // A multiple is put before the span, so the station's posizione reads "a multiple of 50, 0 to
  // route length + 6200".
  std::string out = r.multiple_of != 0 ? "a multiple of " + std::to_string(r.multiple_of) : "";
  if (!span.empty()) return out.empty() ? span : out + ", " + span;
  if (!out.empty()) return out;
  switch (field.type) {
    case FieldType::kText:
      return "up to " + std::to_string(kMaxTextBytes) + " bytes";
    case FieldType::kLong:
      return "any 32-bit value";
    default:
      return std::to_string(type_min(field.type)) + " to " + std::to_string(type_max(field.type));
  }
}

// next_ steps through format_.fields in table order. Reading past the last field, or asking for
// text where the table has a number or the reverse, is a std::logic_error and not a
// RuntimeFailure.
const FieldFormat& RecordFields::next(bool text) {
  if (next_ >= format_.fields.size())
    throw std::logic_error("the record \"" + std::string(format_.keyword.written) + "\" has no field more");
  const FieldFormat& f = format_.fields[next_];
  if ((f.type == FieldType::kText) != text)
    throw std::logic_error("the field " + std::string(f.name) + " of \"" + std::string(format_.keyword.written) +
                           "\" is read as the wrong type");
  ++next_;
  return f;
}

// The table's type picks the reader, so the range check is always the one of the declared type. A
// failure is rethrown carrying this field.
int64_t RecordFields::number() {
  const FieldFormat& f = next(false);
  try {
    switch (f.type) {
      case FieldType::kInteger:
        return in_.read_integer();
      case FieldType::kByte:
        return in_.read_byte();
      default:
        return in_.read_long();
    }
  } catch (RuntimeFailure& failure) {
    throw named(std::move(failure), f);
  }
}

// Checks that the next field is an L before reading, so the cast narrows a value that has already
// passed the 32-bit check. Past the last field, next inside number throws instead.
int32_t RecordFields::long_value() {
  if (next_ < format_.fields.size() && format_.fields[next_].type != FieldType::kLong)
    throw std::logic_error("the field " + std::string(format_.fields[next_].name) + " of \"" +
                           std::string(format_.keyword.written) + "\" is not a 32-bit field");
  return static_cast<int32_t>(number());
}

std::string RecordFields::text() {
  const FieldFormat& f = next(true);
  try {
    return in_.read_text();
  } catch (RuntimeFailure& failure) {
    throw named(std::move(failure), f);
  }
}

// Only a failure that has a field part is tagged. The index is f's offset in format_.fields, so f
// must be an element of that span, as next returns.
RuntimeFailure RecordFields::named(RuntimeFailure failure, const FieldFormat& f) const {
  if (failure.field) {
    failure.field->format = &format_;
    failure.field->index = static_cast<int>(&f - format_.fields.data());
  }
  return failure;
}

// Reads every field at once, in table order. A text field stores 0 in numbers_ so that indices
// stay aligned with the fields, and its text goes to text_; a second text field would overwrite
// the first.
RecordValues::RecordValues(SourceFields& in, const RecordFormat& format) : format_(format) {
  RecordFields fields(in, format);
  for (const FieldFormat& f : format.fields) {
    if (f.type == FieldType::kText) {
      text_ = fields.text();
      numbers_.push_back(0);
    } else {
      numbers_.push_back(fields.number());
    }
  }
}

// A linear search that returns the first numeric field with that name. A missing name, or a name
// that belongs only to a text field, throws std::logic_error.
int64_t RecordValues::number(std::string_view name) const {
  for (size_t i = 0; i < format_.fields.size(); ++i)
    if (format_.fields[i].name == name && format_.fields[i].type != FieldType::kText) return numbers_[i];
  throw std::logic_error("the record \"" + std::string(format_.keyword.written) + "\" has no number " +
                         std::string(name));
}

}  // namespace scenario::formats
