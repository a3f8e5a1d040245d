#include "compiler/signals_stations.h"

#include "compiler/arith.h"
#include "compiler/cell_values.h"
#include "compiler/error_codes.h"
#include "compiler/keywords.h"
#include "compiler/source_formats.h"
#include "compiler/station_kinds.h"

namespace scenario {

namespace {

constexpr int32_t kMinZoneGap = 350;   // metres between one zone's end and the next zone's start

// The zone of a station by its kind (kZoneShapes): kinds 5 and 6 reach
// back the whole length and end 150 m on, kinds 7 and 8 reach the whole
// length both ways, the others are centred on the position and end 50 m
// later with flag3. A shape that flag3 does not lengthen clears it.
void set_zone(ScenarioRecord& r, int32_t p, int32_t length) {
  const ZoneEnds zone = station_zone(r.kind, p, length, r.flag3 != 0);
  r.long1 = low32(zone.start);
  r.long2 = low32(zone.end);
  if (!zone_shape(r.kind).flag3_lengthens) r.flag3 = 0;
}

}  // namespace

std::string_view station_clears(RecordMember member, int32_t station, uint8_t kind, int32_t length) {
  if (member != RecordMember::kFlag3 && member != RecordMember::kFlag4) return {};
  if (station == 1) return "cleared for the first station";
  if (member == RecordMember::kFlag3 && kind >= 5 && kind <= 8) return "cleared for a zone of kind 5 to 8";
  if (member == RecordMember::kFlag4 && length < 600) return "cleared for a zone under 600 m";
  return {};
}

RecordOutcome memo_segnale(RouteModel& m, int32_t posizione, SignalFields& f) {
  const int64_t i = object_cell(posizione);
  if (!m.free_at(i)) return RecordOutcome::refused(error::kSignalOccupied, posizione, {0, i, {}});
  TrackCell& c = place_object(m, i, cell_kind::kSignal);
  const int64_t form = signal_form(f.sx, f.dx);
  c.value4 = signal_form_value(f.rapp, form);
  c.value1 = signal_value(f.s1, f.d1);
  c.value2 = signal_value(f.s2, f.d2);
  c.value3 = signal_value(f.s3, f.d3);
  if (f.tempo >= 1 && f.tempo <= 100) f.tempo = 101;
  c.timer = f.sx == 2 ? low8(f.tempo) : 0;

  // Approach markers every 100 m before the signal, nearest first.
  for (const ApproachMark& a : signal_approach(form, i)) m.cell(a.cell).approach = a.marker;
  return RecordOutcome::accepted();
}

RecordOutcome read_station(RouteModel& m, SourceFields& in, StationCounter& counter) {
  const int32_t k = counter.next;
  // Records above next_free_sign_record hold sign-board texts; a station
  // never overwrites one (only possible when the boards took all 80).
  if (k > counter.next_free_sign_record) return RecordOutcome::refused(error::kTooManyStations);
  ScenarioRecord& r = m.table[static_cast<size_t>(k)];

  formats::RecordFields f(in, formats::train_record(keywords::kStation));
  const int32_t p = f.long_value();
  r.long3 = p;
  note_table_record(m, k);
  if (const RecordOutcome o = check_position(m, p, kStationMargin, p); !o.is_accepted()) return o;
  if (p % 50 != 0) return RecordOutcome::refused(error::kStationPosition, p, {0, {}, {}});
  r.kind = static_cast<uint8_t>(f.number());
  const int32_t length = f.long_value();
  if (length % 100 != 0) return RecordOutcome::refused(error::kStationLength, p, {2, {}, {}});
  // The attributes land as read in the members the field table names.
  while (const formats::FieldFormat* next = f.upcoming()) {
    if (next->lands.how != Landing::kAsRead || next->type == formats::FieldType::kText) break;
    store_member(r, next->lands.member, f.number());
  }
  const int64_t hours = f.long_value();
  const int64_t minutes = f.long_value();
  const int64_t seconds = f.long_value();
  r.long4 = low32((hours * 60 + minutes) * 60 + seconds);
  r.text = f.text();

  set_zone(r, p, length);
  // After the zone: the first station keeps the 50 m its flag3 added.
  for (const RecordMember cleared : {RecordMember::kFlag3, RecordMember::kFlag4})
    if (!station_clears(cleared, k, r.kind, length).empty()) store_member(r, cleared, 0);

  // The stop cell is the last cell of the zone; approach markers lie on the
  // four cells before it. Markers beyond the grid are skipped.
  const int64_t stop = stop_cell(r.long2);
  for (const ApproachMark& a : station_approach(r.kind, stop, m.grid_end)) m.cell(a.cell).approach = a.marker;
  if (!station_passes(r.kind)) {
    if (stop <= 1) return RecordOutcome::refused(error::kStationAtStart, std::nullopt, {0, {}, {}});
    if (stop > m.grid_end) return RecordOutcome::refused(error::kStationBeyondGrid, p, {2, {}, {}});
    // The stop cell is written whatever it held before.
    TrackCell& c = place_object(m, stop, cell_kind::kStationStop);
    c.value1 = low16(k);
  }

  if (k > 1 && int64_t{r.long1} - kMinZoneGap < m.table[static_cast<size_t>(k - 1)].long2) {
    ErrorDetail detail{0};
    detail.other_record = k - 1;  // the station before
    return RecordOutcome::refused(error::kStationsTooClose, p, detail);
  }
  counter.next = k + 1;
  if (counter.next >= counter.next_free_sign_record) return RecordOutcome::refused(error::kTooManyStations);
  return RecordOutcome::accepted();
}

}  // namespace scenario
