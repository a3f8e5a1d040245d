#include "tools/decompile/decompile_salvage.h"

#include <type_traits>

#include "output/binary_layouts.h"
#include "output/byte_reader.h"
#include "output/decoders.h"

namespace scenario::tool::decompile {

Salvaged<ScenarioTable> salvage_scenario_file(std::string_view bytes) {
  Salvaged<ScenarioTable> out;
  Decoded<ScenarioTable> whole = decode_scenario_file(bytes);
  if (whole) {
    out.value = std::move(*whole.value);
    return out;
  }
  out.damage = "scenario file: " + whole.error;
  ByteReader r(bytes);
  for (ScenarioRecord& rec : out.value) {
    if (!r.has(layout::kRecordBeforeText)) break;
    ScenarioRecord read;
    const auto get = [&](const auto& f) { read.*f.member = r.get<typename std::remove_cvref_t<decltype(f)>::Type>(); };
    layout::for_each_field(layout::kRecordHead, get);
    const size_t n = r.u16();
    if (!r.has(n + layout::kRecordAfterText)) break;
    read.text.assign(r.bytes(n));
    layout::for_each_field(layout::kRecordTail, get);
    rec = std::move(read);
  }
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
