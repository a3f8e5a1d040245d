#include "tools/checks/general_header_fix.h"

#include <span>

#include "compiler/field_reader.h"
#include "compiler/keywords.h"
#include "compiler/record_scanner.h"
#include "tools/diagnostics/keyword_suggestion.h"

namespace scenario::tool {

namespace {

namespace kw = keywords;

// The header's place in a field: the bytes from the first to the last that
// is not a space.
struct Trimmed {
  size_t first = 0;
  size_t length = 0;
};

std::optional<Trimmed> trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  return Trimmed{first, text.find_last_not_of(' ') + 1 - first};
}

// A field that reads as "[generale]" written with a slip: a bracket, within
// two edits of the header, and none of the file's own headers.
bool misspelt_general(std::string_view field, std::span<const std::string_view> headers) {
  const std::optional<Trimmed> t = trimmed(field);
  if (!t || field.find_first_of("[]") == std::string_view::npos) return false;
  const std::string_view word = field.substr(t->first, t->length);
  for (std::string_view h : headers)
    if (edit_distance(word, h) == 0) return false;
  return edit_distance(word, kGeneralHeader) <= 2;
}

}  // namespace

std::optional<Fix> general_header_fix(const std::string& file, std::string_view bytes, SourceKind kind) {
  // The records the header opens: the general section's in the line
  // source, the train's in the train source. A record is its keyword with
  // a number after it on the same line; prose that names a keyword has none.
  const std::span<const kw::Row> rows = kind == SourceKind::kTrain ? std::span<const kw::Row>(kw::kTrainRows)
                                                                   : std::span<const kw::Row>(kw::kGeneralRows);
  const std::span<const std::string_view> headers = kind == SourceKind::kTrain
                                                        ? std::span<const std::string_view>(kw::kTrainSections)
                                                        : std::span<const std::string_view>(kw::kLineSections);
  auto is_keyword = [&](std::string_view text) {
    for (const kw::Row& r : rows)
      if (kw::matches(r, text)) return true;
    return false;
  };
  FieldReader reader(bytes);
  std::optional<Field> keyword, misspelt;
  while (const std::optional<Field> f = reader.text()) {
    if (kw::contains(f->text, kGeneralHeader, true)) return std::nullopt;  // it has its header
    if (keyword && f->line == keyword->line && parse_number(f->text)) break;
    keyword.reset();
    if (!misspelt && f->line > 0 && f->column > 0 && misspelt_general(f->text, headers)) misspelt = f;
    if (is_keyword(f->text)) keyword = f;
    if (reader.eof()) break;
  }
  if (!keyword || keyword->line == 0) return std::nullopt;  // no record: nothing says where the header goes
  const std::string header(kGeneralHeader);
  if (misspelt) {
    const Trimmed t = *trimmed(misspelt->text);
    const std::string was = misspelt->text.substr(t.first, t.length);
    return field_fix(FixKind::kHeader,
                     "write \"" + header + "\" in place of \"" + was + "\" on line " + std::to_string(misspelt->line),
                     file, misspelt->line, reported_number(uint64_t(misspelt->column) + t.first),
                     static_cast<int>(t.length), header);
  }
  return Fix{"put a line \"" + header + "\" above the first record, on line " + std::to_string(keyword->line),
             {TextEdit{file, keyword->line, 1, 0, header + std::string(line_end_of(bytes))}},
             FixKind::kMissingHeader};
}

}  // namespace scenario::tool
