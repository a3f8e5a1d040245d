// The records of a line source that has no "[generale]" header: the compile
// reads none of them (it stops with error 102), and the check names their
// number in that one error instead of a warning for each.
#pragma once

#include <cstddef>
#include <string_view>

namespace scenario::tool {

// How many records the text holds: fields that name a record of the general
// section or a line record with a number after them on their line (prose
// that holds a keyword is not counted). Curves count only with the plan.
[[nodiscard]] size_t line_records_in(std::string_view line_bytes, bool with_profile);

}  // namespace scenario::tool
