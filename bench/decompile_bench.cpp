// Benchmarks of scenario decompile, all in memory: the three files of a
// compile read back into sources, with the compile of those sources that
// checks them byte for byte included in the time.
//   BM_BuiltinDecompile     the built-in scenario, with its plan
//   BM_LargeRouteDecompile  the generated 1000000 m route, with its plan
// Each refuses to run unless the round trip is exact.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/compile_runs.h"
#include "bench/large_route.h"
#include "output/encoders.h"
#include "tools/decompile/decompile.h"

namespace scenario::bench {
namespace {

// The decompile's input: the three files of a compile of the sources.
tool::decompile::Input files_of(const SourcePair& sources) {
  RouteModel m;
  const PercorsoResult r = compile_from_memory(sources, m);
  tool::decompile::Input in;
  if (!compile_failure(r, m).empty()) return in;
  in.scenario_bytes = encode_scenario_file(m.table);
  in.track_bytes = encode_track_file(m.grid);
  in.profile_bytes = encode_profile_file(m.profile);
  in.route = m.route_name;
  in.train = m.train_number;
  return in;
}

void time_decompile(benchmark::State& state, const tool::decompile::Input& in) {
  if (in.scenario_bytes.empty() || !tool::decompile::decompile(in).exact) {
    state.SkipWithError("the round trip is not exact");
    return;
  }
  for (auto _ : state) {
    tool::decompile::Result r = tool::decompile::decompile(in);
    benchmark::DoNotOptimize(r);
  }
}

void BM_BuiltinDecompile(benchmark::State& state) {
  static const tool::decompile::Input in = files_of(builtin_sources());
  time_decompile(state, in);
}
BENCHMARK(BM_BuiltinDecompile)->Unit(benchmark::kMillisecond);

void BM_LargeRouteDecompile(benchmark::State& state) {
  static const tool::decompile::Input in = [] {
    LargeRouteSources generated = generate_large_route();
    return files_of(SourcePair{std::move(generated.line), std::move(generated.train)});
  }();
  time_decompile(state, in);
}
BENCHMARK(BM_LargeRouteDecompile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace scenario::bench

BENCHMARK_MAIN();
