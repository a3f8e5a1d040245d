// The driver documents of a pair of sources as the analysis makes them: the
// train source's records, the read-on model's kilometre posts and the
// document settings (read here from their file's text) give the three
// documents; what their layouts cut becomes a warning (360 to 362 of
// compiler/error_codes.h), and so does a settings line that does not read
// (without a code: the settings file is no source of the error table).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/route_model.h"
#include "scenario/driver_documents.h"
#include "tools/diagnostics/diagnostics.h"

namespace scenario::tool {

struct DocumentInput {
  std::string line_file;         // the kilometre posts come from the line source
  std::string train_file;        // the names as the author gave them, for the diagnostics
  std::string_view train_bytes;  // Windows-1252, as the compiler reads it
  std::string settings_file;     // empty: no settings file, every setting at its default
  std::string_view settings_bytes;  // Windows-1252 or UTF-8
  std::string route;
  std::string train;
  const RouteModel* model = nullptr;  // its kilometre references; none: the posts are the metres
};

// The documents, and every diagnostic of them handed to found. Empty when
// the train source's records do not read (the compile's own errors say
// why).
[[nodiscard]] std::optional<DriverDocuments> document_check(const DocumentInput& input,
                                                            const DiagnosticSink& found);

// The settings file's text as UTF-8 lines, as an author's editor saved it:
// UTF-8 (its byte-order mark passed over), or else Windows-1252.
[[nodiscard]] std::vector<std::string> settings_lines(std::string_view bytes);

// The train's top speed the settings file gives (settings_top_speed); empty
// without a file or when it gives none.
[[nodiscard]] std::optional<int> settings_top_speed(std::string_view settings_bytes);

// The lines of a text, without their line ends (CR LF or LF).
[[nodiscard]] std::vector<std::string> text_lines(std::string_view text);

}  // namespace scenario::tool
