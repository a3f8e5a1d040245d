// The records of one source as the compiler reads them, for the warnings of
// what the format changes or ignores: the compiler's walk of sections and
// records (compiler/source_walk.h) finds the records, the field table gives each record's
// fields, and every field keeps its place in the file. Reading ends where
// the compile's would fail (a value that does not convert or fit its type,
// a text ending inside a record). The records are handed out one by one as
// they are read, and none is kept: the warnings of a text of a million
// records take no more memory than those of one.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/compile_context.h"
#include "compiler/field_reader.h"
#include "compiler/source_formats.h"
#include "compiler/source_walk.h"
#include "tools/diagnostics/diagnostics.h"

namespace scenario::tool {

struct ReadRecord {
  const formats::RecordFormat* format = nullptr;
  Field keyword;
  std::vector<Field> fields;     // one per field of the format, in its order
  std::vector<int64_t> numbers;  // the value of each numeric field; 0 for a text
  bool left_out = false;         // one the read-on pass reads past (it is not compiled)

  [[nodiscard]] bool is(const formats::RecordFormat& f) const { return format == &f; }
  // The index of a field by the format's name; std::logic_error when the
  // record has no such field.
  [[nodiscard]] size_t index(std::string_view name) const;
  [[nodiscard]] int64_t number(std::string_view name) const { return numbers[index(name)]; }
  [[nodiscard]] const Field& field(std::string_view name) const { return fields[index(name)]; }
};

// What a walk of a source found besides its records.
struct SourceWalk {
  bool general_found = false;  // the text holds "[generale]"
  bool record_opened = false;  // a keyword opened a record, read to its end or not
  // A keyword that is the text's last field: the scanner never handles it.
  std::optional<Field> lost_keyword;
};

// True when the field, read as the text's last field in that part of the
// source, is a keyword whose record is lost: one that would open a record
// there (in the general section the line records' keywords count too: the
// section's end is where they would be read). A field holding "-" is a
// separator, not a keyword.
[[nodiscard]] bool is_lost_keyword(std::string_view field, SourcePart part, bool with_profile);

// Takes each record as it is read, in file order; the record lasts for the
// call only.
using RecordVisit = std::function<void(const ReadRecord&)>;

// left_out: the records the read-on pass of the check reads past (by where
// their keyword stands; those of the other source are ignored). A field of
// one of them that does not convert does not end the walk: the rest of its
// fields are read past, as the read-on compile reads them, and the record
// is not handed out; the walk goes on with the next record.
[[nodiscard]] SourceWalk walk_line_records(std::string_view bytes, bool with_profile, const RecordVisit& visit,
                                          std::span<const SourceLocation> left_out = {});
[[nodiscard]] SourceWalk walk_train_records(std::string_view bytes, const RecordVisit& visit,
                                           std::span<const SourceLocation> left_out = {});

// The route length the line records give (the last "lunghezza percorso").
[[nodiscard]] std::optional<int64_t> route_length_of(std::string_view line_bytes, bool with_profile,
                                                     std::span<const SourceLocation> left_out = {});

// A warning of the code (compiler/error_codes.h) about one field of a source.
[[nodiscard]] Diagnostic field_warning(int32_t code, const std::string& file, const Field& at, std::string message,
                                       std::string remedy);

// A position as an author reads it in a message: "7520 m".
[[nodiscard]] std::string metres_text(int64_t metres);

}  // namespace scenario::tool
