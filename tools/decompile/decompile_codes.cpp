#include "tools/decompile/decompile_codes.h"

#include <algorithm>
#include <optional>

#include "compiler/compile_context.h"
#include "compiler/source_store.h"
#include "output/cab_code_pass.h"
#include "tools/decompile/decompile_writer.h"

namespace scenario::tool::decompile {

namespace {

// How many of the candidates before a mismatch are tried as code reductions.
constexpr size_t kTriedBefore = 3;

// The first cell where the pass, run on what the sources give, leaves a
// change point other than the file's; empty when they all agree. cells
// beyond every change point of both count as no mismatch.
std::optional<int64_t> first_mismatch(const SourcePair& sources, const RecoveredTrain& recovered,
                                      const std::vector<CodeReduction>& codes, const TrackGrid& file) {
  SourcePair s = sources;
  s.train_text = write_source(train_text(recovered, codes));
  RouteModel m = compile_before_pass(s);
  if (!m.grid_sized() || m.grid.size() != file.size()) return std::nullopt;
  MemorySources none;
  CompileContext ctx{m, none};
  place_cab_codes(ctx);
  for (size_t i = 0; i < file.size(); ++i) {
    const TrackCell& a = m.grid[i];
    const TrackCell& b = file[i];
    if (a.kind != cell_kind::kCodeChange && b.kind != cell_kind::kCodeChange) continue;
    if (a.kind != b.kind || a.value1 != b.value1) return static_cast<int64_t>(i);
  }
  return std::nullopt;
}

}  // namespace

std::vector<CodeReduction> replay_pass(const RecoveredTrain& recovered, const TrackGrid& file, SourcePair sources) {
  std::vector<CodeReduction> codes = recovered.codes;
  std::vector<bool> in_source(recovered.pass_candidates.size(), false);
  const auto with = [&](size_t k) {
    std::vector<CodeReduction> c = codes;
    c.push_back(recovered.pass_candidates[k]);
    return c;
  };
  std::optional<int64_t> mismatch = first_mismatch(sources, recovered, codes, file);
  // Each round moves one candidate into the source: the one that moves the
  // first mismatch furthest along the line. The candidate at the mismatch
  // itself is tried first, then the nearest ones before it (a code lowered
  // to 180 before a signal changes where the pass puts its own points).
  for (size_t round = 0; mismatch && round < recovered.pass_candidates.size(); ++round) {
    std::vector<size_t> tries;
    for (size_t k = recovered.pass_candidates.size(); k-- > 0;) {
      if (in_source[k] || recovered.pass_candidates[k].cell > *mismatch) continue;
      if (recovered.pass_candidates[k].cell == *mismatch)
        tries.insert(tries.begin(), k);
      else if (tries.size() < kTriedBefore + 1)
        tries.push_back(k);
    }
    if (tries.empty()) break;
    size_t best = tries.front();
    std::optional<int64_t> best_mismatch = *mismatch;
    bool improved = false;
    for (size_t k : tries) {
      const std::optional<int64_t> m = first_mismatch(sources, recovered, with(k), file);
      if (!m || (best_mismatch && *m > *best_mismatch)) {
        best = k;
        best_mismatch = m;
        improved = true;
        if (!m) break;
      }
    }
    if (!improved) break;
    in_source[best] = true;
    codes.push_back(recovered.pass_candidates[best]);
    mismatch = best_mismatch;
  }
  return codes;
}

}  // namespace scenario::tool::decompile
