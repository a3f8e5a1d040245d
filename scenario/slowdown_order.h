// The slowdown order ("Modulo M. 3") handed to the driver of a train: one
// row per slowdown of the train source text, saying between which stations
// it lies, after which kilometre post it starts, its speed and length and
// its special prescriptions, followed by the prescriptions' wording. The
// table keeps its 27 rows: slowdowns beyond them are left off, and a value
// wider than its column is cut; both are logged.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/document_cuts.h"
#include "scenario/document_settings.h"
#include "scenario/kilometre_posts.h"
#include "scenario/text_table.h"
#include "scenario/train_facts.h"

namespace scenario {

// A filled row of the order.
struct SlowdownRow {
  int number = 0;
  std::string between;        // "Corvale - Vallenera" or "Stazione di Vallenera"
  int32_t post_km = 0;        // the slowdown starts after this kilometre post
  int speed = 0;              // km/h
  int32_t length = 0;         // metres
  std::string prescriptions;  // "A-B-C"; empty for none
};

// Columns between the bars: number, stations, kilometre post, speed, length,
// prescriptions.
inline constexpr std::array<Column, 6> kSlowdownColumns = {{
    {3, Align::kCentre, 0},
    {28, Align::kLeft, 1},
    {12, Align::kCentre, 0},
    {10, Align::kCentre, 0},
    {9, Align::kCentre, 0},
    {12, Align::kCentre, 0},
}};
inline constexpr int kSlowdownTableRows = 27;  // filled and empty
inline constexpr int kSlowdownOrderLines = 48;
inline constexpr int kHighestSlowdownSpeed = 999;

// The row as a line of the order; empty when a value does not fit.
std::optional<std::string> format_slowdown_row(const std::optional<SlowdownRow>& row);

// The kilometre post the train passes last before reaching a position: the
// whole kilometre below while the posts count up, above while they count
// down.
[[nodiscard]] int32_t post_before(const std::vector<KilometreStretch>& posts, int32_t position);

// The rows for the slowdowns of a train run, in the order of its records;
// the settings' prescriptions follow "A" of the whole-train flag.
[[nodiscard]] std::vector<SlowdownRow> slowdown_rows(const TrainFacts& facts,
                                                     const std::vector<KilometreStretch>& posts,
                                                     std::span<const PrescriptionSetting> prescriptions);

// The station prescription B names: the last where the train stops before
// the last slowdown that has B; empty when none has.
[[nodiscard]] std::string notice_station(const TrainFacts& facts, std::span<const SlowdownRow> rows);

// The line's name on the order and the notes: the setting's, else the first
// and the last station ("Corvale - Mirbosco").
[[nodiscard]] std::string line_name(const TrainFacts& facts, const DocumentSettings& settings);

// The lines of the order.
[[nodiscard]] std::vector<std::string> layout_slowdown_order(std::string_view line_name,
                                                             std::string_view train_number,
                                                             std::span<const SlowdownRow> rows,
                                                             std::string_view notice_station, CutLog& cuts);

}  // namespace scenario
