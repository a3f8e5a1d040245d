// Benchmarks of scenario report: the page of a pair of sources, from the
// reading of both files to the whole HTML text (their check, one compile
// for the model, the page's data and the page), without the write.
//   BM_BuiltinReport     the built-in scenario, with its plan
//   BM_LargeRouteReport  the generated 1000000 m route, with its plan
// Each refuses to run unless the sources are clean, and reports the size of
// the page as the counter "html_bytes".
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/compile_runs.h"
#include "bench/large_route.h"
#include "tools/view/report_build.h"
#include "tools/view/report_html.h"

namespace scenario::bench {
namespace {

namespace fs = std::filesystem;

// The sources written into a directory of their own, named as the tool
// expects them.
tool::SourceOptions written(const std::string& line, const std::string& train, const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("report-bench-" + name);
  fs::create_directories(dir);
  tool::SourceOptions o;
  o.line_source = (dir / (name + "_linea.txt")).string();
  o.train_source = (dir / (name + "_1-.txt")).string();
  std::ofstream(o.line_source, std::ios::binary) << line;
  std::ofstream(o.train_source, std::ios::binary) << train;
  return o;
}

void time_report(benchmark::State& state, const tool::SourceOptions& o) {
  const tool::Result<tool::ReportMade> first = tool::report_of_sources(o);
  if (!first.ok() || first.value().holds_errors) {
    const std::string why = first.ok() ? first.value().messages : first.failure().message;
    state.SkipWithError(("the sources are not clean: " + why.substr(0, 300)).c_str());
    return;
  }
  size_t bytes = 0;
  for (auto _ : state) {
    const tool::Result<tool::ReportMade> r = tool::report_of_sources(o);
    const std::string page = tool::report_html(r.value().data);
    bytes = page.size();
    benchmark::DoNotOptimize(page.data());
  }
  state.counters["html_bytes"] = static_cast<double>(bytes);
}

void BM_BuiltinReport(benchmark::State& state) {
  static const SourcePair s = builtin_sources();
  static const tool::SourceOptions o = written(s.line, s.train, "Builtin");
  time_report(state, o);
}
BENCHMARK(BM_BuiltinReport)->Unit(benchmark::kMillisecond);

void BM_LargeRouteReport(benchmark::State& state) {
  static const LargeRouteSources s = generate_large_route();
  static const tool::SourceOptions o = written(s.line, s.train, "Large");
  time_report(state, o);
}
BENCHMARK(BM_LargeRouteReport)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace scenario::bench

BENCHMARK_MAIN();
