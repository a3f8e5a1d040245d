// Signals and stations of the train source. memo_segnale puts a signal on
// its track cell with four approach markers before it; the station handler
// reads a "stazione" record into the next scenario record, gives the place
// its zone along the line and, for the kinds the train stops at, a stop cell
// and approach markers.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "compiler/arith.h"
#include "compiler/compile_context.h"
#include "compiler/record_members.h"
#include "compiler/record_outcome.h"
#include "compiler/source_fields.h"
#include "compiler/station_kinds.h"

namespace scenario {

// The ten fields of a "segnale" record after its position, in file order.
struct SignalFields {
  int32_t sx = 0;  // left-hand form code
  int32_t s1 = 0;
  int32_t s2 = 0;
  int32_t s3 = 0;
  int32_t rapp = 0;  // kept in the tens of value4
  int32_t dx = 0;    // right-hand form code
  int32_t d1 = 0;
  int32_t d2 = 0;
  int32_t d3 = 0;
  int32_t tempo = 0;  // a time value; 0 for none
};

// A signal's form code from its left and right forms: sx × 3 + dx.
constexpr int64_t signal_form(int64_t sx, int64_t dx) { return sx * 3 + dx; }

// The left and right forms a form code reads as: its third (rounded down)
// and what remains (0 to 2); signal_form turns them back into it.
struct SignalForms {
  int64_t sx = 0;
  int64_t dx = 0;
};
constexpr SignalForms signal_forms(int64_t form) {
  const int64_t sx = floor_div(form, 3);
  return {sx, form - 3 * sx};
}

// A signal's value4: rapp in the tens above its form code, wrapped to 16 bits.
constexpr int16_t signal_form_value(int64_t rapp, int64_t form) { return low16(rapp * 10 + form); }

// The rapp a value4 keeps above the form code given.
constexpr int64_t signal_rapp(int16_t value4, int64_t form) { return (value4 - form) / 10; }

// The approach markers a signal of this form code lays before its cell:
// form × 10 + k, in its low 8 bits, on the cell 2k before it, k from 1 to 4
// nearest first; a cell below 0 and those after it are left out.
inline std::vector<ApproachMark> signal_approach(int64_t form, int64_t cell) {
  constexpr int kApproachCells = 4;
  std::vector<ApproachMark> out;
  for (int k = 1; k <= kApproachCells && cell - 2 * k >= 0; ++k) out.push_back({cell - 2 * k, low8(form * 10 + k)});
  return out;
}

// Places a signal in its object cell round(posizione / 50 + 1). A tempo of
// 1 to 100 is raised to 101 in f. When the cell is not free (or lies off the
// grid) nothing is written and the signal is refused with 16 at posizione.
// Approach cells that would lie before cell 0 are skipped; the signal
// itself is placed.
[[nodiscard]] RecordOutcome memo_segnale(RouteModel& m, int32_t posizione, SignalFields& f);

// The stations read so far and the room left for them.
struct StationCounter {
  int32_t next = 1;                    // the scenario record the next station takes
  int32_t next_free_sign_record = 80;  // the sign boards hold every record above this one
};

// Reads the seventeen fields after a "stazione" keyword into the counter's
// record, checking as it goes: position beyond the grid (15, end of
// reading), before the line's start (204), not a multiple of 50 (8), length
// not a multiple of 100 (9), a stop cell at the start of the grid (24) or
// beyond it (205), a zone too close to the previous one (22), no record
// left for another station (10). Fields that do not read are a run-time
// failure.
[[nodiscard]] RecordOutcome read_station(RouteModel& m, SourceFields& in, StationCounter& counter);

// Why a station keeps 0 in a member where its source gives a value: the
// first station (record 1) loses flag3 and flag4, a zone of kind 5 to 8
// loses flag3, a zone under 600 m loses flag4. Empty when the member keeps
// what was read.
[[nodiscard]] std::string_view station_clears(RecordMember member, int32_t station, uint8_t kind, int32_t length);

}  // namespace scenario
