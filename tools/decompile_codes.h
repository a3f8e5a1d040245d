// The code reductions of the train source told apart from the change points
// the cab-code pass added. The pass is replayed with the compiler's own pass
// on the model the readers leave: change points with code 180 that the pass
// does not place itself are taken into the source, one round after another,
// until the pass and the source together give every change point of the
// file. Where the pass lowered a source code to 180, the change point it
// would place on the free cell gives the same bytes.
#pragma once

#include <vector>

#include "tools/decompile_compile.h"
#include "tools/decompile_train.h"

namespace scenario::tool::decompile {

// The code reductions for the train source: recovered.codes and the
// candidates the pass does not explain. sources holds the line text and is
// given each round's train text.
[[nodiscard]] std::vector<CodeReduction> replay_pass(const RecoveredTrain& recovered, const TrackGrid& file,
                                                     SourcePair sources);

}  // namespace scenario::tool::decompile
