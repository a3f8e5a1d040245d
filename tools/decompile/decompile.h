// scenario decompile, without the files: from the bytes of a scenario file,
// a track file and (when there is one) a line profile file, the line source
// and the train source that compile back to the same bytes, in the layout
// of the built-in texts. What no source can give is listed, with the
// closest sources written all the same.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/files/scenario_diff_compare.h"

namespace scenario::tool::decompile {

struct Input {
  std::string scenario_bytes;
  std::string track_bytes;
  std::optional<std::string> profile_bytes;
  // The names the sources are compiled with: they become the texts of
  // records 85 and 86 and enter both check codes.
  std::string route;
  std::string train;
};

struct Result {
  std::string line_text;  // Windows-1252, CR LF
  std::string train_text;
  size_t line_records = 0;
  size_t train_records = 0;
  bool exact = false;  // compiling the sources gives the three files byte for byte
  // What could not be explained: damaged files and values no record can
  // write, then every difference between the files and the compile.
  std::vector<std::string> notes;
  std::vector<Difference> differences;
};

[[nodiscard]] Result decompile(const Input& in);

// What a result leaves unexplained, one line each in the words of the
// decompile, ready to print: every note (its bytes shown as shown_text shows
// them), then every difference with its file ("track file:
// signal at 2800 m (cell 57), value1: the file holds 5, the sources give
// 4"). Empty when the round trip is exact.
[[nodiscard]] std::vector<std::string> unexplained_lines(const Result& r);

}  // namespace scenario::tool::decompile
