#include "tools/decompile_codes.h"

#include "compiler/compile_context.h"
#include "compiler/source_store.h"
#include "output/cab_code_pass.h"
#include "tools/decompile_writer.h"

namespace scenario::tool::decompile {

std::vector<CodeReduction> replay_pass(const RecoveredTrain& recovered, const TrackGrid& file, SourcePair sources) {
  std::vector<CodeReduction> codes = recovered.codes;
  std::vector<bool> taken(file.size(), false);
  // Each round takes at least one more change point into the source, so
  // the rounds end after at most as many as there are candidates.
  for (size_t round = 0; round <= recovered.pass_candidates.size(); ++round) {
    sources.train_text = write_source(train_text(recovered, codes));
    RouteModel m = compile_before_pass(sources);
    if (!m.grid_sized() || m.grid.size() != file.size()) break;
    MemorySources none;
    CompileContext ctx{m, none};
    place_cab_codes(ctx);
    bool added = false;
    for (const CodeReduction& c : recovered.pass_candidates) {
      const auto i = static_cast<size_t>(c.cell);
      if (taken[i] || m.grid[i].kind == cell_kind::kCodeChange) continue;
      taken[i] = true;
      codes.push_back(c);
      added = true;
    }
    if (!added) break;
  }
  return codes;
}

}  // namespace scenario::tool::decompile
