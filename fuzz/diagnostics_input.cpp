#include "fuzz/diagnostics_input.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/run_sequence.h"
#include "compiler/source_store.h"
#include "fuzz/fuzz_input.h"
#include "output/memorizza_percorso.h"
#include "tools/diagnostics/diagnostic_json.h"
#include "tools/checks/document_warnings.h"
#include "tools/checks/source_lint.h"

namespace scenario::fuzz {

namespace {

constexpr size_t kLongestLine = 1000;

[[noreturn]] void broken(const char* rule, const std::string& text) {
  std::fprintf(stderr, "fuzz: broken rule: %s\n%.2000s\n", rule, text.c_str());
  std::fflush(stderr);
  std::abort();
}

void check(const tool::Diagnostic& d) {
  const std::string text = tool::format_diagnostic(d);
  size_t line_length = 0;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '\n') {
      line_length = 0;
      continue;
    }
    if (b < 0x20 || b == 0x7F) broken("a diagnostic holds a control character", text);
    if (++line_length > kLongestLine) broken("a diagnostic line is longer than a reader can take in", text);
  }
  try {
    // Strict: a byte that is not UTF-8 throws.
    (void)nlohmann::ordered_json(text).dump();
    (void)tool::to_json(d).dump();
  } catch (const nlohmann::json::exception&) {
    broken("a diagnostic is not valid UTF-8", text);
  }
}

// The lines of a document as written: Windows-1252, each ended by CR LF.
std::vector<std::string_view> document_lines(const std::string& bytes) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    const size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) broken("a document line without CR LF", bytes.substr(start, 200));
    lines.push_back(std::string_view(bytes).substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// The documents of any run keep their layout: no line wider than the
// sheet, the sheet's pages whole (51 lines each and 49 around them), the
// order's 48 lines.
void check_documents(const DriverDocuments& d) {
  constexpr size_t kWidest = 83;
  const auto sheet = document_lines(d.sheet.bytes);
  const auto order = document_lines(d.order.bytes);
  size_t pages = 0;
  for (const auto* lines : {&sheet, &order}) {
    for (std::string_view line : *lines) {
      if (line.size() > kWidest) broken("a document line wider than the sheet", std::string(line));
      if (lines == &sheet && line.find("SCHEDA") != std::string_view::npos) ++pages;
    }
  }
  if (pages < 2 || sheet.size() != 51 * (pages - 1) + 49) broken("the sheet's pages are not whole", d.sheet.bytes);
  if (order.size() != 48) broken("the slowdown order has not its 48 lines", d.order.bytes);
}

}  // namespace

void diagnose_input(std::string_view input) {
  if (input.size() > kMaxInputBytes) return;
  const SourcePair pair = split_input(input);
  const std::string line_file = "R_linea.txt";
  const std::string train_file = "R_1-.txt";
  const tool::LintOptions options{pair.with_profile, true};

  std::vector<tool::Diagnostic> diagnostics;
  if (pair.line) diagnostics = tool::lint_line_source(line_file, *pair.line, options);
  if (pair.train) {
    auto more = tool::lint_train_source(train_file, *pair.train, options);
    diagnostics.insert(diagnostics.end(), more.begin(), more.end());
  }

  RouteModel model;
  model.route_name = std::string(kRouteName);
  model.train_number = std::string(kTrainNumber);
  MemorySources sources;
  if (pair.line) sources.set(SourceKind::kLine, *pair.line);
  if (pair.train) sources.set(SourceKind::kTrain, *pair.train);
  tool::ErrorCollector collector;
  CompileContext ctx{model, sources, &collector};
  // The diagnostics need the compile, not the written files.
  const PercorsoResult result = compile_scenario(ctx, pair.with_profile ? 1 : 0);
  for (const auto& e : collector.errors)
    diagnostics.push_back(tool::compile_error_diagnostic(e, line_file, train_file));
  if (auto f = tool::fatal_diagnostic(result)) diagnostics.push_back(*f);
  if (pair.train) {
    const auto documents = tool::document_check(
        {line_file, train_file, *pair.train, "", "", std::string(kRouteName), std::string(kTrainNumber), &model},
        [&diagnostics](tool::Diagnostic d) { diagnostics.push_back(std::move(d)); });
    if (documents) check_documents(*documents);
  }

  for (const auto& d : diagnostics) check(d);
}

}  // namespace scenario::fuzz
