// The help shown when the pointer rests on a record: its fields by name,
// unit, meaning and expected range (from the field table), each value as
// written and as the compiler reads it, what the checker says of it (a
// value stored wrapped or rounded, a refused one), and where the record
// lands: the cells that hold its objects, the cells it marks or changes
// (approach markers, warning board, stop cell, stretches), and the scenario
// records it writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/diagnostics/diagnostics.h"
#include "tools/session/compiled_sources.h"
#include "tools/ide/lsp_records.h"

namespace scenario::tool::lsp {

// The scenario record a source record wrote, and its number.
struct StoredRecord {
  int32_t number = 0;
  const ScenarioRecord* record = nullptr;
};

// The record's fields as a Markdown table, the active field marked, and
// the diagnostics that stand on its fields (those of its own file). With
// the scenario record it wrote, a field stored as read that the reader
// cleared afterwards says what is stored and why.
[[nodiscard]] std::string record_help(const EditorRecord& record, std::optional<size_t> active,
                                      const std::vector<Diagnostic>& diagnostics,
                                      const std::optional<StoredRecord>& stored = std::nullopt);

// The scenario record the compile's record of this number wrote; none
// when it wrote none.
[[nodiscard]] std::optional<StoredRecord> stored_record(const Compiled& compiled, int32_t record);

// The number of the record in the compile's records (the provenance's
// numbering): the nth record entered at the keyword's place.
[[nodiscard]] std::optional<int32_t> compiled_record(const Compiled& compiled, SourceKind kind, const Field& keyword,
                                                     size_t nth);

// Where the record lands, as Markdown: the compile with it and the compile
// without it (read past as if it were not there) are compared cell by cell
// and scenario record by scenario record.
[[nodiscard]] std::string landing_help(const Compiled& with, const Compiled* without, int32_t record);

// How many lines of cells the help lists before it says how many more.
inline constexpr size_t kMostCellLines = 40;

}  // namespace scenario::tool::lsp
