// Warnings for what the source formats silently change or ignore: values
// outside what the simulator reads, every wrap, rounding or snap to a cell
// the compile applies (with what is stored), records out of order or
// overlapping, a train source without "[generale]" and a keyword lost as a
// text's last field. They never change what is compiled. The records are
// read with the compiler's own scanner and field table, once per text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/diagnostics/diagnostics.h"

namespace scenario::tool {

struct RecordWarningInput {
  std::string line_file;  // the names as the author gave them, for the diagnostics
  std::string train_file;
  std::string_view line_bytes;  // the texts as the compiler reads them (Windows-1252)
  std::string_view train_bytes;
  bool with_profile = true;  // curve keywords are records only with the plan
  // The records the check's read-on pass reads past (walk_line_records).
  std::vector<SourceLocation> left_out{};
};

// Hands every warning to found, the line source's first, each source's in
// the order found. Severity kWarning throughout.
void record_warnings(const RecordWarningInput& input, const DiagnosticSink& found);

// Every warning, the line source's first, each source's in file order
// (line, then column).
[[nodiscard]] std::vector<Diagnostic> record_warnings(const RecordWarningInput& input);

}  // namespace scenario::tool
