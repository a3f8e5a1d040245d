// The code reductions of the train source told apart from the change points
// the cab-code pass added. The pass is replayed with the compiler's own pass
// on the model the readers leave. Change points with code 180 are the
// pass's own until the replay disagrees with the file; then, one round after
// another, the candidate whose move into the source takes the first
// disagreement furthest along the line goes into the source. Where the pass
// lowered a source code to 180, a source code of 180 gives the same bytes.
#pragma once

#include <vector>

#include "tools/decompile/decompile_compile.h"
#include "tools/decompile/decompile_train.h"

namespace scenario::tool::decompile {

// The code reductions for the train source: recovered.codes and the
// candidates the pass does not explain. sources holds the line text and is
// given each round's train text.
[[nodiscard]] std::vector<CodeReduction> replay_pass(const RecoveredTrain& recovered, const TrackGrid& file,
                                                     SourcePair sources);

}  // namespace scenario::tool::decompile
