// The linter: warnings for source text that the format accepts but that is
// almost certainly a slip. It reads the bytes with the compiler's walk of
// sections and records (compiler/source_walk.h) and keyword tables, and
// never changes what the compiler reads: warnings change no output byte.
// Each kind has its code (compiler/error_codes.h, 300 and up); the slips
// that lose data (a near miss, a UTF-8 text) come as errors.
//   - a space before a comma inside a record (it makes an empty field);
//   - a comma missing after a keyword ("segnale   1800, ..."), at the number
//     taken for part of the keyword;
//   - a field that matches no keyword but is close to one ("did you mean");
//   - a case-sensitive general keyword written with other capitals;
//   - a record on the wrong side of the general section, or before it;
//   - records after "[fine]" (they are still read);
//   - a section header the format does not know;
//   - a file that looks UTF-8 or UTF-16 encoded, or starts with a UTF-8
//     byte-order mark;
//   - text that no record reads: a line whose first field opens no record,
//     and text after a record's last field or a header on its line
//     (tools/checks/unread_text.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/diagnostics/diagnostics.h"

namespace scenario::tool {

// The UTF-8 byte-order mark. Read as Windows-1252 it is three letters
// before the first field (a warning); converting from UTF-8 drops it.
inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

struct LintOptions {
  bool with_profile = true;    // curve keywords are records only with the plan
  bool check_encoding = true;  // the UTF-8 guess; off when the text was converted from UTF-8
};

// Hands each warning to found as it is found: the encoding's first, then
// the others in the order the text is read.
void lint_line_source(const std::string& file, std::string_view bytes, const LintOptions& options,
                      const DiagnosticSink& found);
void lint_train_source(const std::string& file, std::string_view bytes, const LintOptions& options,
                       const DiagnosticSink& found);

// Every warning, in that order.
[[nodiscard]] std::vector<Diagnostic> lint_line_source(const std::string& file, std::string_view bytes,
                                                       const LintOptions& options);
[[nodiscard]] std::vector<Diagnostic> lint_train_source(const std::string& file, std::string_view bytes,
                                                        const LintOptions& options);

}  // namespace scenario::tool
