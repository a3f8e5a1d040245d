// The records of one source as the compiler reads them, for the warnings of
// what the format changes or ignores: the compiler's record scanner and
// keyword tables find the records, the field table gives each record's
// fields, and every field keeps its place in the file. Reading ends where
// the compile's would fail (a value that does not convert or fit its type,
// a text ending inside a record).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/field_reader.h"
#include "compiler/source_formats.h"
#include "tools/diagnostics.h"

namespace scenario::tool {

struct ReadRecord {
  const formats::RecordFormat* format = nullptr;
  Field keyword;
  std::vector<Field> fields;     // one per field of the format, in its order
  std::vector<int64_t> numbers;  // the value of each numeric field; 0 for a text

  [[nodiscard]] bool is(const formats::RecordFormat& f) const { return format == &f; }
  // The index of a field by the format's name; std::logic_error when the
  // record has no such field.
  [[nodiscard]] size_t index(std::string_view name) const;
  [[nodiscard]] int64_t number(std::string_view name) const { return numbers[index(name)]; }
  [[nodiscard]] const Field& field(std::string_view name) const { return fields[index(name)]; }
};

struct SourceRecords {
  bool general_found = false;       // the text holds "[generale]"
  std::vector<ReadRecord> records;  // in file order
  // A keyword that is the text's last field: the scanner never handles it.
  std::optional<Field> lost_keyword;
};

[[nodiscard]] SourceRecords read_line_records_for_warnings(std::string_view bytes, bool with_profile);
[[nodiscard]] SourceRecords read_train_records_for_warnings(std::string_view bytes);

// The route length the line records give (the last "lunghezza percorso").
[[nodiscard]] std::optional<int64_t> route_length_of(const SourceRecords& line);

// A warning about one field of a source.
[[nodiscard]] Diagnostic field_warning(const std::string& file, const Field& at, std::string message,
                                       std::string remedy);

// A position as an author reads it in a message: "7520 m".
[[nodiscard]] std::string metres_text(int64_t metres);

}  // namespace scenario::tool
