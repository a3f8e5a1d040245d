// What the driver documents need and the sources do not hold: the train's
// classification and locked mass, its speed category, the recovery minutes
// by station, the prescriptions B to E of a slowdown, the sheet's footnote,
// the notes' changes, prose and author. An author keeps them in a small
// settings file beside the sources (ROUTE_NUMBER_documenti.txt), one
// "key, value" line each, in the spirit of the sources; every key may be
// left out, and the documents then derive what they can from the sources.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/compile_context.h"

namespace scenario {

// Recovery minutes the timetable allows at a station.
struct RecoverySetting {
  std::string station;  // as the train source names it
  int tenths = 0;       // tenths of a minute
  FieldPlace station_at{};  // where the settings file gives the station

  bool operator==(const RecoverySetting&) const = default;
};

// Prescriptions of a slowdown beyond "A", which the train source gives.
struct PrescriptionSetting {
  int slowdown = 0;     // its number in the order, 1 for the first record
  std::string letters;  // "B-C"
  FieldPlace at{};      // where the settings file gives the number

  bool operator==(const PrescriptionSetting&) const = default;
};

// The text of a slowdown's row of the order in place of the stations
// around it ("fra le stazioni, 2, Larici - Roccavento").
struct StationsSetting {
  int slowdown = 0;  // its number in the order
  std::string text;
  FieldPlace at{};       // where the settings file gives the number
  FieldPlace text_at{};  // and the text

  bool operator==(const StationsSetting&) const = default;
};

// Where the settings file gives each single setting; line 0 where it does not.
struct SettingPlaces {
  FieldPlace classification, locked_mass, category, top_speed, line_name, footnote;

  bool operator==(const SettingPlaces&) const = default;
};

struct DocumentSettings {
  std::string classification;                // "INTERCITY"; blank box when left out
  std::string locked_mass;                   // "800T"; blank box when left out
  std::optional<std::string> category;       // default "V" + top speed + " C"
  std::optional<int> top_speed;              // km/h; default the highest line limit
  int speed_without_repetition = 150;        // km/h, the "No Rs" column
  std::optional<std::string> line_name;      // default "FIRST - LAST" station
  std::vector<RecoverySetting> recoveries;   // by station name
  std::vector<PrescriptionSetting> prescriptions;
  std::vector<StationsSetting> slowdown_stations;  // by slowdown number; the last line counts
  std::string footnote;                      // under every page of the run
  std::vector<std::string> changes;          // the notes: what this release changes
  std::vector<std::string> paragraphs;       // the notes' prose; a summary when none
  std::string thanks;
  std::string author;
  SettingPlaces places{};

  bool operator==(const DocumentSettings&) const = default;
};

// The train's top speed the settings give: `top_speed`, else the number of
// the speed category ("V160 C" gives 160); empty when they give neither.
[[nodiscard]] std::optional<int> settings_top_speed(const DocumentSettings& s);

// The settings file's name beside the sources of a train.
[[nodiscard]] std::string settings_file_name(std::string_view route, std::string_view train);

// A line of the file that does not read as it stands, with its warning
// code (363 to 368 of compiler/error_codes.h) and the place it concerns:
// columns count characters from 1.
struct SettingsProblem {
  int line = 0;  // 1-based
  int column = 1;
  int length = 0;  // characters of what is concerned; 0 when not known
  int32_t code = 0;
  std::string message;
  // For a key the file does not know: the text that stands where a key
  // should, so that the nearest key can be offered.
  std::string unknown_key{};
};

// The keys the settings file knows, as written.
[[nodiscard]] std::span<const std::string_view> settings_keys();

// Reads the lines of a settings file (UTF-8, without line ends). Empty
// lines are passed over. Every other line is read into its setting, or is
// passed over (an unknown key, a value that does not read) with its problem
// in `problems`, the setting keeping its default; a value read otherwise
// than written (minutes with a decimal comma) and a setting given again
// are read, with their problem too. A setting given more than once counts
// as its last line gives it. Problems come in the order of the lines.
[[nodiscard]] DocumentSettings read_document_settings(std::span<const std::string_view> lines,
                                                      std::vector<SettingsProblem>* problems = nullptr);

// The built-in train's settings: the lines of its file (UTF-8, ended by the
// end marker) and the value they read as.
[[nodiscard]] std::span<const std::string_view> builtin_settings_text();
[[nodiscard]] const DocumentSettings& builtin_document_settings();

}  // namespace scenario
