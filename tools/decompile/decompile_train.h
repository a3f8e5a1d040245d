// The train source recovered from a compiled scenario: the train's values
// from records 84 and 86, adhesion and speed limits as runs, the stations
// from records 1 upward with every field, the slowdowns with their markers,
// the signals, and the code reductions the file holds before the cab-code
// pass is replayed (tools/decompile/decompile_codes.h). Stations and signals are put
// in an order whose approach markers are those of the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/decompile/decompile_line.h"
#include "tools/decompile/decompile_order.h"
#include "tools/decompile/decompile_sources.h"

namespace scenario::tool::decompile {

// A code reduction: the cell it stands in and the code that gives the
// file's value (0 for a removal point).
struct CodeReduction {
  int64_t cell = 0;
  int64_t code = 0;
};

struct RecoveredTrain {
  std::vector<Section> head;  // general values, adhesion, speed limits
  std::vector<SourceRecord> stations;
  std::vector<SourceRecord> signals;
  std::vector<SourceRecord> slowdowns;
  WriterOrder order;  // stations first, then signals, as indices into both
  // Change points the train source certainly holds (codes other than the
  // pass's 180) and removal points.
  std::vector<CodeReduction> codes;
  std::vector<CodeReduction> pass_candidates;  // change points with code 180
  std::vector<std::string> notes;
};

[[nodiscard]] RecoveredTrain recover_train(const Compiled& c, const RecoveredLine& line);

// The train source with these code reductions, in cell order.
[[nodiscard]] SourceText train_text(const RecoveredTrain& t, const std::vector<CodeReduction>& codes);

}  // namespace scenario::tool::decompile
