/*
 * Resets the route model, sizes it from the route length and places objects. place_object and
 * note_table_record tag what they write with provenance.current, the source record being read.
 */
#include "compiler/route_model.h"

#include "compiler/arith.h"

namespace scenario {

void reset_model(RouteModel& m, int32_t j) {
  m.with_profile = j;
  m.ErrorCode = 0;
  for (auto& r : m.table) r = ScenarioRecord{};
  m.provenance.current = -1;
  m.provenance.table.fill(-1);
  m.provenance.cells.clear();
}

TrackCell& place_object(RouteModel& m, int64_t i, uint8_t kind) {
  TrackCell& c = m.cell(i);
  c.kind = kind;
  // A grid laid without size_model (a decoded file, a test) gets its
  // origins here.
  if (m.provenance.cells.size() != m.grid.size()) m.provenance.cells.resize(m.grid.size());
  m.provenance.cells[static_cast<size_t>(i)] = CellOrigin{m.provenance.current, false};
  return c;
}

void note_table_record(RouteModel& m, int32_t r) { m.provenance.table[static_cast<size_t>(r)] = m.provenance.current; }

int32_t grid_end_for(int32_t length) {
  // With length 220000, 227000 / 50 gives exactly 4540. With length 25, 7025 / 50 gives 140.5,
  // which rounds to the even 140.
  return static_cast<int32_t>(round_half_even(static_cast<double>(length + kGridMargin) / 50.0));
}

void size_model(RouteModel& m, int32_t length) {
  m.profile_end = length + kGridMargin;
  m.grid_end = grid_end_for(length);
  // Indices run from 0 to grid_end inclusive, so grid_end 4540 gives 4541 cells.
  m.grid.assign(static_cast<size_t>(m.grid_end) + 1, TrackCell{});
  m.provenance.cells.assign(m.grid.size(), CellOrigin{});
  if (m.with_profile != 0) {
    m.profile = LineProfile(m.profile_end);
  } else {
    m.profile = LineProfile();
  }
}

}  // namespace scenario
