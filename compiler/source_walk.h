// The walk of one source text through its sections and records, as the
// compiler reads them, for every reader that follows that reading without
// storing anything: the authoring tool's linter, its warnings of records
// and the editor's view of records. The rules are the record scanner's
// (compiler/record_scanner.h): everything before "[generale]" is skipped,
// the line source's general section ends at its first section header, the
// candidates of each part under that part's scan rules, the last field of
// the text never handled. A candidate opens every record of its part's
// table that it matches (curves only with the plan), and each record's
// value fields are read in the field table's types
// (compiler/source_formats.h): a text field up to a comma or a line end, a
// number also up to a space.
//
// What a reader does along the way it says through hooks, each of them
// optional (a hook the reader lacks is not called):
//   skipped(const Field&)           a field before "[generale]"
//   general_header(const Field&)    the "[generale]" field
//   record(const Field& keyword, const formats::RecordFormat&, SourcePart)
//                                   a record begins
//   bool value(Field&&, size_t index)
//                                   a value field of the record, in the
//                                   format's order; false ends the walk there
//   record_end(bool complete)       the record is over: complete when every
//                                   value field was read and taken
//   candidate(const Field&, SourcePart, bool opened)
//                                   a keyword candidate, after the records
//                                   it opened (opened: at least one)
//   replaced(const Field&, SourcePart)
//                                   a field holding "-" that the next field
//                                   replaces as the candidate (a separator)
//   dropped(const Field&, SourcePart)
//                                   the text's last field, read as a
//                                   candidate and never handled
// The walk ends at the end of the text, when the text ends inside a record
// (after that record's candidate hook) or when value refuses a field.
// The hooks are called directly: no allocation is made for them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "compiler/field_reader.h"
#include "compiler/keywords.h"
#include "compiler/record_scanner.h"
#include "compiler/source_formats.h"
#include "compiler/source_store.h"

namespace scenario {

// The stretch of a source whose records a candidate opens.
enum class SourcePart : uint8_t {
  kGeneral,  // the line source's general section
  kLine,     // the line source after its general section
  kTrain,    // the train source after "[generale]"
};

namespace walk_detail {

// The value fields of one record; false when the walk ends inside it.
template <class Source, class Hooks>
bool walk_record(Source& src, const Field& keyword, const formats::RecordFormat& format, SourcePart part,
                 Hooks& hooks) {
  if constexpr (requires { hooks.record(keyword, format, part); }) hooks.record(keyword, format, part);
  bool complete = true;
  for (size_t i = 0; i < format.fields.size() && complete; ++i) {
    std::optional<Field> f = format.fields[i].type == formats::FieldType::kText ? src.text() : src.number();
    if (!f) {
      complete = false;
    } else if constexpr (requires { hooks.value(std::move(*f), i); }) {
      complete = hooks.value(std::move(*f), i);
    }
  }
  if constexpr (requires { hooks.record_end(complete); }) hooks.record_end(complete);
  return complete;
}

// Every record the candidate opens; false when the walk ends inside one.
template <class Source, class Hooks>
bool walk_records(Source& src, const Field& keyword, std::span<const formats::RecordFormat> table, bool with_plan,
                  SourcePart part, Hooks& hooks, bool& opened) {
  bool go_on = true;
  keywords::for_each_match(table, keyword.text, [&](size_t i) {
    if (!formats::read_as_record(table[i], with_plan)) return true;
    opened = true;
    go_on = walk_record(src, keyword, table[i], part, hooks);
    return go_on;
  });
  return go_on;
}

enum class PartEnd { kHeader, kEnd };

// The candidates of one part up to the end of the walk or, when
// ends_at_header, up to and including the first section header.
template <class Source, class Hooks>
PartEnd walk_part(Source& src, const ScanRules& rules, std::span<const formats::RecordFormat> table, bool with_plan,
                  SourcePart part, bool ends_at_header, Hooks& hooks) {
  std::optional<Field> dropped;
  const auto replaced = [&](const Field& f) {
    if constexpr (requires { hooks.replaced(f, part); }) hooks.replaced(f, part);
  };
  while (const std::optional<Field> f = next_candidate(src, rules, nullptr, &dropped, replaced)) {
    bool opened = false;
    const bool go_on = walk_records(src, *f, table, with_plan, part, hooks, opened);
    if constexpr (requires { hooks.candidate(*f, part, opened); }) hooks.candidate(*f, part, opened);
    if (!go_on) return PartEnd::kEnd;
    if (ends_at_header && is_section_header(f->text)) return PartEnd::kHeader;
  }
  if constexpr (requires { hooks.dropped(*dropped, part); }) {
    if (dropped) hooks.dropped(*dropped, part);
  }
  return PartEnd::kEnd;
}

}  // namespace walk_detail

// Walks the source of the kind read by src (any reader with eof(), text()
// and number() giving an optional Field, as compiler/field_reader.h's),
// calling the hooks along the way. with_plan: the line source's curve
// keywords open records.
template <class Source, class Hooks>
void walk_source(Source& src, SourceKind kind, bool with_plan, Hooks& hooks) {
  const std::optional<Field> header = read_to_general_header(src, [&](const Field& f) {
    if constexpr (requires { hooks.skipped(f); }) hooks.skipped(f);
  });
  if (!header) return;
  if constexpr (requires { hooks.general_header(*header); }) hooks.general_header(*header);
  using walk_detail::PartEnd;
  if (kind == SourceKind::kTrain) {
    (void)walk_detail::walk_part(src, kTrainScan, formats::train_records(), true, SourcePart::kTrain, false, hooks);
    return;
  }
  if (walk_detail::walk_part(src, kGeneralScan, formats::general_records(), true, SourcePart::kGeneral, true, hooks) ==
      PartEnd::kEnd)
    return;
  (void)walk_detail::walk_part(src, kLineScan, formats::line_records(), with_plan, SourcePart::kLine, false, hooks);
}

}  // namespace scenario
