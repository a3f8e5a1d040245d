// Benchmarks of the driver documents: from the lines of a train text to the
// three files' bytes (the train's records read with the compiler's field
// reader, the sheet's rows, its pages, the order and the notes, encoded in
// Windows-1252).
//   BM_BuiltinDocuments     the built-in train with its settings and posts
//   BM_LargeRouteDocuments  a run over 1000000 m: 200 stations, 1000 speed
//                           limits, 25 slowdowns, posts counting down from
//                           a reference at 500000 m
// Each refuses to run unless the train text reads, and reports the bytes of
// the sheet as the counter "sheet_bytes".
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "scenario/builtin_texts.h"
#include "scenario/chainage.h"
#include "scenario/document_settings.h"
#include "scenario/driver_documents.h"

namespace scenario::bench {
namespace {

std::vector<std::string> large_train_lines() {
  std::vector<std::string> lines = {"[generale]", "percentuale massa frenata, 120", "[vel_limite]"};
  for (int i = 0; i < 1000; ++i)
    lines.push_back("velocita, " + std::to_string(i * 1000 + 500) + ", " + std::to_string(60 + (i % 15) * 10));
  lines.emplace_back("[stazioni]");
  for (int i = 0; i < 200; ++i) {
    const int seconds = 6 * 3600 + i * 150;
    lines.push_back("stazione, " + std::to_string(2000 + i * 4950) + ", " + (i % 4 == 3 ? "25" : "2") +
                    ", 400, 1,0,0, 1,1,0, 2,1,1, 1, " + std::to_string(seconds / 3600) + "," +
                    std::to_string(seconds / 60 % 60) + ",0, Località " + std::to_string(i + 1));
  }
  lines.emplace_back("[rallentamenti]");
  for (int i = 0; i < 25; ++i)
    lines.push_back("rallentamento, " + std::to_string(20000 + i * 39000) + ", 60, 500, " + std::to_string(i % 2) +
                    ", 1, 0");
  lines.emplace_back("[fine]");
  return lines;
}

void time_documents(benchmark::State& state, const std::vector<std::string_view>& lines, const std::string& route,
                    const std::string& train, const std::vector<KilometreStretch>& posts,
                    const DocumentSettings& settings) {
  auto first = read_train_facts(lines);
  if (!first) {
    state.SkipWithError("the train text does not read");
    return;
  }
  size_t bytes = 0;
  for (auto _ : state) {
    auto facts = read_train_facts(lines);
    const DriverDocuments d = driver_documents({route, train, std::move(*facts), posts}, settings);
    bytes = d.sheet.bytes.size();
    benchmark::DoNotOptimize(d.notes.bytes.data());
  }
  state.counters["sheet_bytes"] = static_cast<double>(bytes);
}

void BM_BuiltinDocuments(benchmark::State& state) {
  const auto text = builtin_train_text();
  const std::vector<std::string_view> lines(text.begin(), text.end());
  time_documents(state, lines, kBuiltinRouteName, kBuiltinTrainNumber, builtin_kilometre_stretches(),
                 builtin_document_settings());
}
BENCHMARK(BM_BuiltinDocuments)->Unit(benchmark::kMillisecond);

void BM_LargeRouteDocuments(benchmark::State& state) {
  const std::vector<std::string> text = large_train_lines();
  const std::vector<std::string_view> lines(text.begin(), text.end());
  const std::vector<KilometreStretch> posts = {{0, 500000, 0, 1}, {500000, 1007000, 1500000, -1}};
  time_documents(state, lines, "Lunga", "1", posts, DocumentSettings{});
}
BENCHMARK(BM_LargeRouteDocuments)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace scenario::bench

BENCHMARK_MAIN();
