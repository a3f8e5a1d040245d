#include "tools/decompile/decompile_salvage.h"

#include "output/binary_layouts.h"
#include "output/decoders.h"

namespace scenario::tool::decompile {

Salvaged<ScenarioTable> salvage_scenario_file(std::string_view bytes) {
  Salvaged<ScenarioTable> out;
  // The records read whole, up to the damage if there is one, by the
  // decoder's own reading.
  ScenarioRecordsRead read = read_scenario_records(bytes);
  out.value = std::move(read.table);
  if (!read.error.empty()) out.damage = "scenario file: " + read.error;
  return out;
}

Salvaged<TrackGrid> salvage_track_file(std::string_view bytes) {
  Salvaged<TrackGrid> out;
  Decoded<TrackGrid> whole = decode_track_file(bytes);
  if (whole) {
    out.value = std::move(*whole.value);
    return out;
  }
  out.damage = "track file: " + whole.error;
  const size_t cells = bytes.size() / layout::kTrackCellBytes;
  if (Decoded<TrackGrid> part = decode_track_file(bytes.substr(0, cells * layout::kTrackCellBytes)))
    out.value = std::move(*part.value);
  return out;
}

}  // namespace scenario::tool::decompile
