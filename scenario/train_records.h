// The train's records the driver documents are made of, as a compile read
// them: the stations with their times, the speed limits, the slowdowns and
// the braked-mass percentage, each value with the place of its field in the
// train source, so that whatever a document cuts or drops is told where the
// author wrote it. Plain data: the tool hands down the records of its one
// compile, and the built-in documents those of a compile of the built-in
// sources.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/compile_context.h"
#include "compiler/station_kinds.h"

namespace scenario {

// A "stazione" record.
struct StationRecord {
  int32_t position = 0;     // metres
  int kind = 0;             // the train stops or passes by station_passes
  int32_t length = 0;       // metres of the station zone
  int32_t time_of_day = 0;  // seconds after midnight
  std::string name;         // UTF-8, as the author wrote it
  FieldPlace position_field{};
  FieldPlace seconds_field{};
  FieldPlace name_field{};

  [[nodiscard]] bool is_stop() const { return !station_passes(kind); }
};

// A "velocita" record: the limit in force from `position` on.
struct SpeedLimitRecord {
  int32_t position = 0;
  int limit = 0;  // km/h
  FieldPlace position_field{};
  FieldPlace limit_field{};
};

// A "rallentamento" record.
struct SlowdownRecord {
  int32_t position = 0;      // start, metres
  int speed = 0;             // km/h
  int32_t length = 0;        // metres
  bool whole_train = false;  // the limit holds for the whole length of the train
  bool markers = false;
  int32_t extra = 0;
  FieldPlace keyword{};
  FieldPlace speed_field{};
  FieldPlace length_field{};
};

struct TrainRecords {
  int braked_mass_percent = 0;
  FieldPlace braked_mass_field{};
  std::vector<StationRecord> stations;
  std::vector<SpeedLimitRecord> speed_limits;
  std::vector<SlowdownRecord> slowdowns;

  // The limit in force at a position (the last record at or before it);
  // 0 before the first record.
  [[nodiscard]] int limit_at(int32_t position) const;
};

// The train records among the records a compile entered (kept while an
// observer listens), with their values taken at the places the compile read
// them in the train source's text (Windows-1252) and converted as the field
// table types them; names become UTF-8 here, once. A record whose fields
// were not all read (the reading stopped inside it) is not among them.
[[nodiscard]] TrainRecords train_records(const RecordReads& records, std::string_view train_bytes);

// The train records of a compile in memory of a pair of texts
// (Windows-1252), without the plan of the line: how the built-in documents
// get the built-in train's. error_code is the compile's ErrorCode.
struct CompiledRecords {
  TrainRecords records;
  int32_t error_code = 0;
};
[[nodiscard]] CompiledRecords compiled_train_records(std::string_view line_bytes, std::string_view train_bytes);

}  // namespace scenario
