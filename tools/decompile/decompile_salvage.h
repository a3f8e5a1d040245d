// What can still be read from a compiled file that does not decode whole
// (cut short, or with bytes after its end): the whole scenario records and
// track cells before the damage, each field taken by the file's layout, and
// a note that says what is wrong and where.
#pragma once

#include <string>
#include <string_view>

#include "compiler/route_model.h"

namespace scenario::tool::decompile {

template <class T>
struct Salvaged {
  T value{};
  std::string damage;  // empty when the file decoded whole
};

// The records before the first one that is cut short; the rest stay cleared.
[[nodiscard]] Salvaged<ScenarioTable> salvage_scenario_file(std::string_view bytes);

// The whole cells; a cell cut short is left out.
[[nodiscard]] Salvaged<TrackGrid> salvage_track_file(std::string_view bytes);

}  // namespace scenario::tool::decompile
