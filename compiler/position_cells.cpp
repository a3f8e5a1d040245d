/*
 * Maps a record format and a position field name to the rule that turns the position into a cell,
 * and applies such a rule to a position.
 */
#include "compiler/position_cells.h"

#include "compiler/arith.h"
#include "compiler/keywords.h"

namespace scenario {

namespace {

namespace kw = keywords;

struct Row {
  // Held by reference and compared by address, so a format must be the very object line_record or
  // train_record returns, not a copy.
  const formats::RecordFormat& format;
  std::string_view field;
  PositionRule rule;
};

}  // namespace

PositionRule position_rule(const formats::RecordFormat& format, std::string_view field) {
  using formats::line_record;
  using formats::train_record;
  const Row rows[] = {
      {line_record(kw::kGradient), "posizione", {CellRule::kStretch, {}}},
      {line_record(kw::kMontagna), "inizio", {CellRule::kStretch, {}}},
      {line_record(kw::kSpeedBoards), "posizione", {CellRule::kObject, {cell_kind::kSpeedBoards, 0}}},
      {line_record(kw::kSignBoard), "posizione", {CellRule::kObject, {cell_kind::kSignBoard, 0}}},
      {train_record(kw::kSpeed), "posizione", {CellRule::kStretch, {}}},
      {train_record(kw::kAdhesion), "posizione", {CellRule::kStretch, {}}},
      {train_record(kw::kSignal), "posizione", {CellRule::kObject, {cell_kind::kSignal, 0}}},
      {train_record(kw::kSlowdown), "x", {CellRule::kObject, {cell_kind::kSlowdownStart, 0}}},
      {train_record(kw::kCodeReduction),
       "posizione",
       {CellRule::kStretch, {cell_kind::kCodeChange, cell_kind::kCodeRemoval}}},
      {train_record(kw::kStation), "posizione", {CellRule::kStationStop, {cell_kind::kStationStop, 0}}},
  };
  for (const Row& r : rows)
    if (&r.format == &format && r.field == field) return r.rule;
  return {};
}

std::optional<int64_t> cell_by_rule(CellRule rule, int64_t position) {
  // Positions outside the 32-bit range give no cell rather than wrapping: 3000000000 gives empty
  // under every rule.
  if (position < INT32_MIN || position > INT32_MAX) return std::nullopt;
  const auto p = static_cast<int32_t>(position);
  switch (rule) {
    case CellRule::kObject:
      return object_cell(p);
    case CellRule::kStretch:
      return stretch_cell(p);
    case CellRule::kNone:
    case CellRule::kStationStop:
      return std::nullopt;
  }
  // Reached only by a value outside the four enumerators.
  return std::nullopt;
}

}  // namespace scenario
