#include "tools/session/refusal_fixes.h"

#include <charconv>
#include <optional>

#include "compiler/arith.h"
#include "compiler/error_codes.h"
#include "tools/checks/general_header_fix.h"

namespace scenario::tool {

namespace {

// The whole number the diagnostic's field holds, spaces and a plus sign
// around it allowed.
std::optional<int64_t> field_number(const Diagnostic& d, std::string_view source) {
  if (d.line < 1 || d.column < 1 || d.length < 1) return std::nullopt;
  std::string_view text = source.substr(offset_of_place(source, d.line, d.column));
  text = text.substr(0, static_cast<size_t>(d.length));
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int64_t v = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// The multiple of step nearest to v (halves up); never 0 when zero_refused.
int64_t nearest_multiple(int64_t v, int64_t step, bool zero_refused) {
  const int64_t below = v - ((v % step) + step) % step;
  const int64_t near = (v - below) * 2 >= step ? below + step : below;
  return near == 0 && zero_refused ? step : near;
}

// How an object's position picks its cell, and the metre that stands for a cell.
struct Placing {
  const char* what;
  bool stretch;  // a code point: the cell its position rounds to; others the cell above
};

std::optional<Placing> placing_of(int32_t code) {
  switch (code) {
    case error::kSignalOccupied:
      return Placing{"signal", false};
    case error::kSignBoardOccupied:
      return Placing{"sign board", false};
    case error::kSpeedBoardsOccupied:
      return Placing{"speed boards", false};
    case error::kSlowdownStartOccupied:
      return Placing{"slowdown start", false};
    case error::kCodeReductionOccupied:
      return Placing{"code reduction", true};
    default:
      return std::nullopt;
  }
}

// The nearest free cell from taken on in the direction step, past track
// cell 1 (the markers' own) and at least 100 m inside the grid's end.
std::optional<int64_t> free_cell(const RouteModel& grid, int64_t taken, int64_t step) {
  constexpr int64_t kFirst = 2, kMarginCells = 2;
  for (int64_t c = taken + step; c >= kFirst && c <= int64_t{grid.grid_end} - kMarginCells; c += step)
    if (grid.free_at(c)) return c;
  return std::nullopt;
}

void move_fixes(Diagnostic& d, const Placing& placing, const RouteModel& grid) {
  if (!d.cell || d.length < 1) return;
  for (const auto& [step, side] : {std::pair{int64_t{-1}, "before"}, std::pair{int64_t{1}, "after"}}) {
    const std::optional<int64_t> cell = free_cell(grid, *d.cell, step);
    if (!cell) continue;
    const int64_t metres = placing.stretch ? stretch_metres(*cell) : object_metres(*cell);
    // Where the object should go is the author's to choose.
    d.fixes.push_back(field_fix(FixKind::kMove,
                                "move the " + std::string(placing.what) + " to " + std::to_string(metres) +
                                    " m, cell " + std::to_string(*cell) + ", the nearest free cell " + side,
                                d.file, d.line, d.column, d.length, std::to_string(metres)));
  }
}

}  // namespace

void add_refusal_fixes(Diagnostic& d, std::string_view source, const RouteModel& grid) {
  if (!d.code || d.file.empty()) return;
  const int32_t code = *d.code;
  if (code == error::kNoGeneralSection) {
    if (std::optional<Fix> fix = general_header_fix(d.file, source, SourceKind::kLine))
      d.fixes.push_back(std::move(*fix));
    return;
  }
  if (const auto placing = placing_of(code)) {
    move_fixes(d, *placing, grid);
    return;
  }
  int64_t step = 0;
  switch (code) {
    case error::kKilometreNotMultiple:
    case error::kRepetitionStart:
    case error::kRepetitionEnd:
    case error::kStationPosition:
      step = kCellMetres;
      break;
    case error::kStationLength:
      step = 2 * kCellMetres;
      break;
    default:
      return;
  }
  const std::optional<int64_t> v = field_number(d, source);
  if (!v || *v % step == 0) return;
  const int64_t near = nearest_multiple(*v, step, code == error::kStationLength);
  // The compile refuses the value: which multiple was meant is the author's
  // to say.
  d.fixes.push_back(field_fix(FixKind::kMultiple,
                              "write " + std::to_string(near) + ", the nearest multiple of " + std::to_string(step),
                              d.file, d.line, d.column, d.length, std::to_string(near)));
}

}  // namespace scenario::tool
