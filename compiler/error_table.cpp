/*
 * Builds the compile-time error table by expanding the two lists in compiler/error_codes.h and
 * merging them row by row into kTable. One list gives each code's name, stage, meaning and remedy;
 * the other gives its cause and example. Static asserts prove that both lists have the same length
 * and order, that every cause is non-empty and that codes rise strictly, so the merge can pair
 * rows by index and lookups can trust the table. example_texts turns an example into the CR LF
 * texts the compiler reads, and describe_compile_error formats one report line from a lookup.
 */
#include "compiler/error_table.h"

#include <algorithm>
#include <array>
#include <vector>

#include "compiler/error_codes.h"

namespace scenario {

namespace {

// #name turns the constant into its name string; cause and example are left empty here and filled
// in by joined.
#define SCENARIO_ERROR_ENTRY(name, code, sets_position, stage, meaning, remedy) \
  ErrorInfo{code, #name, sets_position, ErrorStage::stage, meaning, remedy, {}, {}},
constexpr ErrorInfo kCodes[] = {SCENARIO_ERROR_CODES(SCENARIO_ERROR_ENTRY)};
#undef SCENARIO_ERROR_ENTRY

struct CauseAndExample {
  int32_t code;
  std::string_view cause;
  ErrorExample example;
};
// The example list names each code by its constant, so the number comes from error::name and can
// be checked against kCodes.
#define SCENARIO_ERROR_EXAMPLE(name, cause, example) CauseAndExample{error::name, cause, example},
constexpr CauseAndExample kExamples[] = {SCENARIO_ERROR_EXAMPLES(SCENARIO_ERROR_EXAMPLE)};
#undef SCENARIO_ERROR_EXAMPLE

constexpr bool examples_follow_the_codes() {
  if (std::size(kExamples) != std::size(kCodes)) return false;
  for (size_t i = 0; i < std::size(kCodes); ++i)
    if (kExamples[i].code != kCodes[i].code || kExamples[i].cause.empty()) return false;
  return true;
}
static_assert(examples_follow_the_codes(), "every error code has its cause and example, in the order of the codes");

// Pairs rows by index, with no search, because examples_follow_the_codes has already proven that
// row i of both lists is the same code.
constexpr std::array<ErrorInfo, std::size(kCodes)> joined() {
  std::array<ErrorInfo, std::size(kCodes)> out{};
  for (size_t i = 0; i < std::size(kCodes); ++i) {
    out[i] = kCodes[i];
    out[i].cause = kExamples[i].cause;
    out[i].example = kExamples[i].example;
  }
  return out;
}
constexpr std::array<ErrorInfo, std::size(kCodes)> kTable = joined();

constexpr std::string_view kCompanionLine = "[generale]\nlunghezza percorso, 10000\n[fine]";
constexpr std::string_view kCompanionTrain = "[generale]\nvelocita, 0, 100\n[fine]";

// The lines of a text separated by "\n".
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> out;
  size_t start = 0;
  // The test is <= rather than <, so a text ending in "\n" yields a final empty line: "a\n" gives
  // "a" and "", and an empty text gives one empty line.
  while (start <= text.size()) {
    // min turns npos into the text's end, so the last line ends there.
    const size_t end = std::min(text.find('\n', start), text.size());
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// The line with its first number (the one after the first comma) raised by
// metres.
std::string shifted(std::string_view line, int64_t metres) {
  // A line with no comma is returned as it is; the spaces after the comma are kept in the prefix,
  // so "x, 2800, 5" raised by 50 becomes "x, 2850, 5".
  const size_t comma = line.find(',');
  if (comma == std::string_view::npos) return std::string(line);
  size_t begin = comma + 1;
  while (begin < line.size() && line[begin] == ' ') ++begin;
  size_t end = begin;
  if (end < line.size() && line[end] == '-') ++end;
  while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
  const int64_t value = std::stoll(std::string(line.substr(begin, end - begin))) + metres;
  return std::string(line.substr(0, begin)) + std::to_string(value) + std::string(line.substr(end));
}

std::string source_text(const ErrorExample& e, ExampleSource source) {
  const std::string_view given = source == kLineExample ? e.line_source : e.train_source;
  const std::string_view text = given.empty() ? companion_example_source(source) : given;
  const std::vector<std::string_view> lines = lines_of(text);
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Only the chosen line of the chosen source is written out times times, with copy k raised by
    // k * step: with times 3 and step 100, its first number goes +0, +100, +200; int64_t{k} widens
    // before the multiply.
    const bool repeated = e.times > 0 && e.repeated_source == source && static_cast<int>(i) == e.repeated_line;
    for (int k = 0; k < (repeated ? e.times : 1); ++k) {
      out += repeated ? shifted(lines[i], int64_t{k} * e.step) : std::string(lines[i]);
      // Every line, the last included, ends in CR LF, as the compiler reads sources.
      out += "\r\n";
    }
  }
  return out;
}

// A strict comparison also proves that no code is listed twice.
constexpr bool in_rising_order() {
  for (size_t i = 1; i < std::size(kTable); ++i)
    if (kTable[i - 1].code >= kTable[i].code) return false;
  return true;
}
static_assert(in_rising_order(), "the error codes are listed once each, in rising order");

}  // namespace

std::span<const ErrorInfo> error_table() { return kTable; }

// A linear scan over the table; a code not found gives nullopt.
std::optional<ErrorInfo> error_info(int32_t code) {
  for (const auto& e : kTable)
    if (e.code == code) return e;
  return std::nullopt;
}

std::string_view companion_example_source(ExampleSource source) {
  return source == kLineExample ? kCompanionLine : kCompanionTrain;
}

ExampleTexts example_texts(const ErrorExample& example) {
  ExampleTexts out;
  // With no_line_source, line stays nullopt; the train text is always produced, from the companion
  // when the example leaves it empty.
  if (!example.no_line_source) out.line = source_text(example, kLineExample);
  out.train = source_text(example, kTrainExample);
  return out;
}

std::string describe_compile_error(int32_t code, int32_t position) {
  const auto info = error_info(code);
  std::string out = "compile error " + std::to_string(code);
  // The position is shown only when the code's entry sets it; an unknown code gets neither a
  // position nor a meaning, just "unknown error".
  if (info && info->sets_position) out += " at " + std::to_string(position) + " m";
  out += ": ";
  out += info ? std::string(info->meaning) : std::string("unknown error");
  return out;
}

}  // namespace scenario
