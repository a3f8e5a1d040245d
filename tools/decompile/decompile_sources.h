// The sources a decompile recovers, as records ready to be written: each
// record is its keyword as written and its value fields in the order of the
// field table (compiler/source_formats.h), grouped into the sections of the
// built-in texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compiler/source_formats.h"

namespace scenario::tool::decompile {

// One record of a source: the keyword field, the numbers of its value
// fields in table order and, when the record ends with a text field, the
// text (Windows-1252 bytes).
struct SourceRecord {
  std::string keyword;
  std::vector<int64_t> numbers;
  std::optional<std::string> text;
};

// A section: its header line and its records.
struct Section {
  std::string header;
  std::vector<SourceRecord> records;
};

// A whole source text, section by section; "[fine]" closes it.
struct SourceText {
  std::vector<Section> sections;

  size_t record_count() const {
    size_t n = 0;
    for (const Section& s : sections) n += s.records.size();
    return n;
  }
};

// A record of a format with its values in the table's order; the keyword
// is the one the built-in files write unless another is given. The count
// of values (and of a text) must be the table's: a fault of the caller
// otherwise (std::logic_error).
[[nodiscard]] SourceRecord make_record(const formats::RecordFormat& format, std::vector<int64_t> numbers,
                                       std::optional<std::string> text = std::nullopt,
                                       std::optional<std::string> keyword = std::nullopt);

}  // namespace scenario::tool::decompile
