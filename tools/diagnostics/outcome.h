// The one shape of "a value, or why there is none" across the rooms of the
// tool. A failure says what kind of thing went wrong and, in the author's
// words, what; only the command line turns a kind into an exit status.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace scenario::tool {

enum class FailureKind {
  kUsage,         // the request itself is wrong (names, options, an output over an input)
  kUnreadable,    // a file cannot be read or written
  kMalformed,     // a compiled file is not what its format says
  kNothingToDo,   // the sources give nothing to write or draw
  kWouldReplace,  // a file exists with other content
};

struct Failure {
  FailureKind kind = FailureKind::kUsage;
  std::string message;  // one or more lines, each ended by a line feed
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::move(value)) {}  // NOLINT: a value is a result
  Result(Failure failure) : v_(std::move(failure)) {}  // NOLINT: so is a failure

  [[nodiscard]] bool ok() const { return v_.index() == 0; }
  [[nodiscard]] const T& value() const& { return std::get<0>(v_); }
  [[nodiscard]] T& value() & { return std::get<0>(v_); }
  [[nodiscard]] T&& value() && { return std::get<0>(std::move(v_)); }
  [[nodiscard]] const Failure& failure() const { return std::get<1>(v_); }

 private:
  std::variant<T, Failure> v_;
};

}  // namespace scenario::tool
