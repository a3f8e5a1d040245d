// An example row for every record of the source formats, as an author would
// write it: the keyword and every value field in the order of the field
// table (compiler/source_formats.h). Most rows are lines of the built-in
// texts themselves; the authoring tool shows them beside a record's fields.
#pragma once

#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include "compiler/keywords.h"
#include "compiler/source_formats.h"

namespace scenario::formats {

struct RecordExample {
  std::string_view row;  // one record, without a line end
  bool built_in;         // a line of the built-in line or train text, as it stands there
};

// In the order of the keyword tables of compiler/keywords.h.
inline constexpr RecordExample kGeneralExamples[] = {
    {"lunghezza percorso,    220000", true},
    {"progressiva chilometrica tre,    0,    0,    0", true},
    {"progressiva chilometrica due,    0,    0,    0", true},
    {"progressiva chilometrica uno,    23450,    218300,    1", true},
    {"sfondo uno,    129300", true},
    {"sfondo due,    1", true},
    {"sfondo tre,    0", true},
    {"ripetizione segnali 9 codici,    11000,    220000", true},
};
inline constexpr RecordExample kLineExamples[] = {
    {"pendenza,  1200,   5", true},
    {"curvad6,  1000,  300", true},
    {"montagna,   36900,  36950,  12", true},
    {"indicatori_vmax,  700,  30,  30,  30,  0,  30,  30,  30,  0", true},
    {"cartello_indicatore,  1700,   (P.253)", true},
};
inline constexpr RecordExample kTrainExamples[] = {
    {"percentuale massa frenata,    130", true},
    {"numero vetture,    16", true},
    {"velocita,   0,    30", true},
    {"aderenza,       0,    98", true},
    {"orologio,    15              4             15 ", true},
    {"sabbia,    300", true},
    {"segnale,    1800,   2, 3, 1,  1, 0,    0,  0,0,0, 0", true},
    {"rallentamento,    9250,    80,  800, 0,  1,  0", true},
    {"abbattimento,   10000,   270", true},
    {"stazione,       0,  8,  600,  0, 1, 0,  1,1,0,  2,5,1,    1,  12, 5,15, Corvale", true},
};
static_assert(std::size(kGeneralExamples) == std::size(keywords::kGeneralRows));
static_assert(std::size(kLineExamples) == std::size(keywords::kLineRows));
static_assert(std::size(kTrainExamples) == std::size(keywords::kTrainRows));

// The example of a record of the field table.
inline const RecordExample& record_example(const RecordFormat& record) {
  const keywords::Row* row = &record.keyword;
  for (size_t i = 0; i < std::size(keywords::kGeneralRows); ++i)
    if (row == &keywords::kGeneralRows[i]) return kGeneralExamples[i];
  for (size_t i = 0; i < std::size(keywords::kLineRows); ++i)
    if (row == &keywords::kLineRows[i]) return kLineExamples[i];
  for (size_t i = 0; i < std::size(keywords::kTrainRows); ++i)
    if (row == &keywords::kTrainRows[i]) return kTrainExamples[i];
  throw std::logic_error("the record \"" + std::string(record.keyword.written) + "\" has no example");
}

}  // namespace scenario::formats
