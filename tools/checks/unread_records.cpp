#include "tools/checks/unread_records.h"

#include <optional>

#include "compiler/field_reader.h"
#include "compiler/keywords.h"
#include "compiler/source_formats.h"

namespace scenario::tool {

namespace {

bool names_a_record(std::string_view field, bool with_profile) {
  for (const auto records : {formats::general_records(), formats::line_records()})
    for (const formats::RecordFormat& f : records)
      if (keywords::matches(formats::row_of(f), field) && formats::read_as_record(f, with_profile)) return true;
  return false;
}

}  // namespace

size_t line_records_in(std::string_view line_bytes, bool with_profile) {
  FieldReader reader(line_bytes);
  size_t count = 0;
  std::optional<Field> keyword;
  while (std::optional<Field> f = reader.text()) {
    if (keyword && f->line == keyword->line && parse_number(f->text)) ++count;
    keyword.reset();
    if (names_a_record(f->text, with_profile)) keyword = std::move(f);
  }
  return count;
}

}  // namespace scenario::tool
