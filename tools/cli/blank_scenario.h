// The blank starting scenario of "scenario init --blank": a line of 5 km
// with one record of every kind, a train that runs it, and a guide beside
// the two sources that explains every record and field. The format has no
// comments, so each source only begins with a few lines of prose before
// "[generale]", which the readers skip; the explanations are in the guide.
// The sources compile with no error and no warning.
#pragma once

#include <array>

#include "scenario/text_file.h"

namespace scenario::tool {

// The route name and train number of the blank scenario: its sources are
// Nuova_linea.txt and Nuova_1-.txt, its guide Nuova_guida.txt.
inline constexpr const char* kBlankRoute = "Nuova";
inline constexpr const char* kBlankTrain = "1";

// The line source, the train source and the guide, in that order, as
// Windows-1252 text with CR LF line ends.
[[nodiscard]] std::array<TextFile, 3> blank_scenario_files();

}  // namespace scenario::tool
