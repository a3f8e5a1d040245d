/*
 * Decides whether a field is a section header.
 */
#include "compiler/record_scanner.h"

namespace scenario {

bool is_section_header(std::string_view field) {
  const size_t first = field.find_first_not_of(' ');
  // A field of only spaces trims to empty, so it never counts as starting with "-".
  const std::string_view trimmed = first == std::string_view::npos ? std::string_view{} : field.substr(first);
  return field.find('[') != std::string_view::npos && field.find(']') != std::string_view::npos &&
         !trimmed.starts_with('-');
}

}  // namespace scenario
