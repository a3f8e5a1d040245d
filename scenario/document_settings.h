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

namespace scenario {

// Recovery minutes the timetable allows at a station.
struct RecoverySetting {
  std::string station;  // as the train source names it
  int tenths = 0;       // tenths of a minute

  bool operator==(const RecoverySetting&) const = default;
};

// Prescriptions of a slowdown beyond "A", which the train source gives.
struct PrescriptionSetting {
  int slowdown = 0;     // its number in the order, 1 for the first record
  std::string letters;  // "B-C"

  bool operator==(const PrescriptionSetting&) const = default;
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
  std::string footnote;                      // under every page of the run
  std::vector<std::string> changes;          // the notes: what this release changes
  std::vector<std::string> paragraphs;       // the notes' prose; a summary when none
  std::string thanks;
  std::string author;

  bool operator==(const DocumentSettings&) const = default;
};

// The train's top speed the settings give: `top_speed`, else the number of
// the speed category ("V160 C" gives 160); empty when they give neither.
[[nodiscard]] std::optional<int> settings_top_speed(const DocumentSettings& s);

// The settings file's name beside the sources of a train.
[[nodiscard]] std::string settings_file_name(std::string_view route, std::string_view train);

// A line of the file that does not read.
struct SettingsProblem {
  int line = 0;  // 1-based
  std::string message;
};

// Reads the lines of a settings file (UTF-8, without line ends). Empty
// lines are passed over, and so is a line with no known key or a value that
// does not read: its problem goes to `problems`, and the setting keeps its
// default.
[[nodiscard]] DocumentSettings read_document_settings(std::span<const std::string_view> lines,
                                                      std::vector<SettingsProblem>* problems = nullptr);

// The built-in train's settings: the lines of its file (UTF-8, ended by the
// end marker) and the value they read as.
[[nodiscard]] std::span<const std::string_view> builtin_settings_text();
[[nodiscard]] const DocumentSettings& builtin_document_settings();

}  // namespace scenario
