// The table of every ErrorCode with its meaning in plain words, what causes
// it and a minimal example of sources that record it, built from the lists
// in compiler/error_codes.h and shared by the one-shot program, the
// authoring tool and the fuzz checks.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "compiler/error_codes.h"

namespace scenario {

// Which source of an example a line of it belongs to.
enum ExampleSource { kLineExample, kTrainExample };

// A minimal example of the sources that record one code: the text of the
// line source and of the train source, lines separated by "\n". An empty
// text stands for the companion (companion_example_source); an example may
// instead have no line source file at all. One line of one source may stand
// for many: repeated times, its first number raised by step each time.
struct ErrorExample {
  std::string_view line_source;
  std::string_view train_source;
  bool no_line_source = false;
  ExampleSource repeated_source = kLineExample;
  int repeated_line = 0;  // 0-based index of the line in its source's text
  int times = 0;          // 0: no line is repeated
  int step = 0;           // metres added to the line's first number each time

  [[nodiscard]] constexpr ErrorExample repeat_line(ExampleSource source, int line, int count, int metres) const {
    ErrorExample e = *this;
    e.repeated_source = source;
    e.repeated_line = line;
    e.times = count;
    e.step = metres;
    return e;
  }
};

constexpr ErrorExample example_line(std::string_view line) { return {line, {}}; }
constexpr ErrorExample example_train(std::string_view train) { return {{}, train}; }
constexpr ErrorExample example_both(std::string_view line, std::string_view train) { return {line, train}; }
constexpr ErrorExample example_no_line_source() { return {{}, {}, true}; }

struct ErrorInfo {
  int32_t code;
  std::string_view name;     // the constant of the code, "kSignalOccupied"
  bool sets_position;        // whether ErrorPosition is set with this code
  ErrorStage stage;          // where in the compile it is recorded
  std::string_view meaning;  // what went wrong
  std::string_view remedy;   // what an author can do about it
  std::string_view cause;    // what in the sources causes it
  ErrorExample example;      // sources that record exactly this code
};

// Every code, in rising order.
[[nodiscard]] std::span<const ErrorInfo> error_table();

// The entry of a code; empty for a code that is not in the table.
[[nodiscard]] std::optional<ErrorInfo> error_info(int32_t code);

// The source that an example leaves empty: "[generale]", then "lunghezza
// percorso, 10000" for the line source or "velocita, 0, 100" for the train
// source (a train source without records is an error of the tool's check),
// then "[fine]", lines separated by "\n".
[[nodiscard]] std::string_view companion_example_source(ExampleSource source);

// The sources of an example as the compiler reads them: Windows-1252 text
// with CR LF line ends, the companion where the example leaves a source
// empty, the repeated line written out. line is empty when the example has
// no line source file.
struct ExampleTexts {
  std::optional<std::string> line;
  std::string train;
};
[[nodiscard]] ExampleTexts example_texts(const ErrorExample& example);

// One line naming the code, its meaning and, where the code sets it, the
// position: "compile error 16 at 2800 m: the cell of a signal is already occupied".
[[nodiscard]] std::string describe_compile_error(int32_t code, int32_t position);

}  // namespace scenario
