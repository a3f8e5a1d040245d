// Benchmarks of the session of a pair of sources as the language server
// opens it on every change: the check, the compile as it is, the read-on
// model that reads past every refused record, the warnings and the
// documents (SourceSession::of_texts), with the built-in sources broken by
// a number of refused records:
//   BM_SessionOccupiedSignals/N  the first N signals of the train source
//                                written twice: each second one is refused,
//                                its cell already holding the first
//   BM_SessionBeyondGrid/N       a gradient past the end of the track grid
//                                after each of the first N curves and
//                                gradients: each ends the reading of the
//                                line's records where it stands
// Each refuses to run unless the session leaves out exactly N records, and
// reports them as "refused".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "bench/compile_runs.h"
#include "tools/session/source_session.h"

namespace scenario::bench {
namespace {

// The text with a line added after each of the first n lines that start
// with one of the prefixes: a copy of that line when added is empty.
std::string with_lines_added(const std::string& text, std::initializer_list<std::string_view> prefixes, int n,
                             std::string_view added = {}) {
  std::string out;
  size_t at = 0;
  int done = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    const std::string_view line(text.data() + at, end - at);
    out.append(line);
    const bool match = std::any_of(prefixes.begin(), prefixes.end(), [&](std::string_view p) { return line.starts_with(p); });
    if (done < n && match) {
      out.append(added.empty() ? line : added);
      ++done;
    }
    at = end;
  }
  return out;
}

void time_session(benchmark::State& state, const SourcePair& s) {
  tool::SourceOptions o;
  o.line_source = "Corvale_Mirbosco_linea.txt";
  o.train_source = "Corvale_Mirbosco_731-.txt";
  const auto open = [&] { return tool::SourceSession::of_texts(o, {"Corvale_Mirbosco", "731", ""}, s.line, s.train); };
  const size_t refused = open().left_out().size();
  if (refused != static_cast<size_t>(state.range(0))) {
    state.SkipWithError(("the session leaves out " + std::to_string(refused) + " records").c_str());
    return;
  }
  for (auto _ : state) {
    const tool::SourceSession session = open();
    benchmark::DoNotOptimize(session.diagnostics().data());
  }
  state.counters["refused"] = static_cast<double>(refused);
}

void BM_SessionOccupiedSignals(benchmark::State& state) {
  SourcePair s = builtin_sources();
  s.train = with_lines_added(s.train, {"segnale,"}, static_cast<int>(state.range(0)));
  time_session(state, s);
}
BENCHMARK(BM_SessionOccupiedSignals)->Arg(0)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_SessionBeyondGrid(benchmark::State& state) {
  SourcePair s = builtin_sources();
  s.line = with_lines_added(s.line, {"curva", "pendenza,"}, static_cast<int>(state.range(0)), "pendenza, 999000, 1\r\n");
  time_session(state, s);
}
BENCHMARK(BM_SessionBeyondGrid)->Arg(0)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace scenario::bench

BENCHMARK_MAIN();
