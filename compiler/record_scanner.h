// The record scanner shared by every reader of the source formats: the
// compiler's general section, line records and train records, the walk of
// sections and records the authoring tool's views share
// (compiler/source_walk.h) and the documents' reader of the built-in train
// text. It says what a section header is, finds the "[generale]" header
// (everything before it is skipped) and hands out keyword candidates:
// a field holding "-" is replaced by the next field (up to a phase's number
// of times), and the last field of a text is never handled. Where the end
// of the text is tested between replacements is a rule of each phase: the
// general section makes no such test, so a text ending inside a run of
// hyphen fields is a read past the end (a run-time failure in the compiler).
// The source is any reader with eof() and text(), text() giving a Field or
// an optional Field.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "compiler/field_reader.h"
#include "compiler/keywords.h"

namespace scenario {

// What differs between the phases that scan records.
struct ScanRules {
  int hyphen_replacements = 2;
  // The end of the text is tested after each replacement; a candidate read
  // as the text's last field is then dropped.
  bool end_test_after_replacement = true;
  // The model's current field follows every field read (the line phases);
  // otherwise it is set to the candidate only (the train phase).
  bool current_follows_every_read = true;
};

// The general section of the line source: up to ten replacements, no end
// test between them.
inline constexpr ScanRules kGeneralScan{10, false, true};
// The line records after the general section.
inline constexpr ScanRules kLineScan{2, true, true};
// The train records.
inline constexpr ScanRules kTrainScan{2, true, false};

inline constexpr std::string_view kGeneralHeader = "[generale]";

// True when the field is a section header: it holds "[" and "]" and,
// leading spaces aside, does not begin with "-". The first header after
// "[generale]" closes the line source's general section; elsewhere a header
// is a candidate that opens no record.
[[nodiscard]] bool is_section_header(std::string_view field);

namespace scan_detail {

// A Field from a reader that fails by throwing, an optional one from a
// reader that fails by giving nothing: both read as an optional Field.
template <class Source>
std::optional<Field> read(Source& src) {
  return src.text();
}

}  // namespace scan_detail

// Reads fields up to and including the first that holds "[generale]" (case
// ignored), handing every field before it to skipped. The header field;
// empty when the text ends first.
template <class Source, class Skipped>
[[nodiscard]] std::optional<Field> read_to_general_header(Source& src, Skipped&& skipped) {
  while (!src.eof()) {
    std::optional<Field> f = scan_detail::read(src);
    if (!f) return std::nullopt;
    if (keywords::contains(f->text, kGeneralHeader, true)) return f;
    skipped(*f);
  }
  return std::nullopt;
}

// As read_to_general_header, leaving each field read in current when given.
// False when the text ends before the header.
template <class Source, class Skipped>
[[nodiscard]] bool find_general_header(Source& src, std::string* current, Skipped&& skipped) {
  const std::optional<Field> header = read_to_general_header(src, [&](const Field& f) {
    if (current) *current = f.text;
    skipped(f);
  });
  if (header && current) *current = header->text;
  return header.has_value();
}

template <class Source>
[[nodiscard]] bool find_general_header(Source& src, std::string* current = nullptr) {
  return find_general_header(src, current, [](const Field&) {});
}

// The next keyword candidate under the phase's rules, with the model's
// current field kept as the rules say. Empty when nothing is left to handle;
// when that is because the text ended after a field was read, that field
// (never handled) is left in dropped when given. Each field holding "-"
// that the next field replaces is handed to replaced first.
template <class Source, class Replaced>
[[nodiscard]] std::optional<Field> next_candidate(Source& src, const ScanRules& rules, std::string* current,
                                                  std::optional<Field>* dropped, Replaced&& replaced) {
  if (src.eof()) return std::nullopt;
  std::optional<Field> f = scan_detail::read(src);
  if (!f) return std::nullopt;
  if (current && rules.current_follows_every_read) *current = f->text;
  // The last field of the text is never handled.
  if (src.eof()) {
    if (dropped) *dropped = std::move(f);
    return std::nullopt;
  }
  for (int k = 0; k < rules.hyphen_replacements && f->text.find('-') != std::string::npos; ++k) {
    replaced(static_cast<const Field&>(*f));
    f = scan_detail::read(src);
    if (!f) return std::nullopt;
    if (current && rules.current_follows_every_read) *current = f->text;
    if (rules.end_test_after_replacement && src.eof()) {
      if (dropped) *dropped = std::move(f);
      return std::nullopt;
    }
  }
  if (current && !rules.current_follows_every_read) *current = f->text;
  return f;
}

template <class Source>
[[nodiscard]] std::optional<Field> next_candidate(Source& src, const ScanRules& rules, std::string* current = nullptr,
                                                  std::optional<Field>* dropped = nullptr) {
  return next_candidate(src, rules, current, dropped, [](const Field&) {});
}

}  // namespace scenario
