// The notes that come with a scenario: a release line naming it, what
// changed in this release, the author's prose about the run (one paragraph
// per line, so that any viewer can wrap it), or, without prose, a summary
// of the run made from the sources, then the thanks and the author.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/document_settings.h"
#include "scenario/train_facts.h"

namespace scenario {

// The longest paragraph a viewer of the notes takes on one line.
inline constexpr size_t kLongestParagraph = 732;

// "Il treno 731 parte da Corvale alle 12.05 ...": the run in one paragraph.
[[nodiscard]] std::string run_summary(const TrainFacts& facts, std::string_view train_number);

// The lines of the notes.
[[nodiscard]] std::vector<std::string> notes_lines(const TrainFacts& facts, const DocumentSettings& settings,
                                                   std::string_view line_name, std::string_view train_number);

}  // namespace scenario
