#include "tools/checks/source_lint.h"

#include <optional>
#include <span>
#include <utility>

#include "compiler/field_reader.h"
#include "compiler/keywords.h"
#include "compiler/record_scanner.h"
#include "compiler/source_formats.h"
#include "compiler/source_walk.h"
#include "scenario/cp1252.h"
#include "compiler/error_codes.h"
#include "tools/checks/record_warnings_reader.h"
#include "tools/checks/unread_text.h"
#include "tools/diagnostics/keyword_suggestion.h"
#include "tools/diagnostics/warning_policy.h"

namespace scenario::tool {

namespace {

namespace kw = keywords;

std::string lower_trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The first row (if any) that matches the field.
std::optional<size_t> first_match(std::span<const kw::Row> rows, std::string_view field) {
  for (size_t i = 0; i < rows.size(); ++i)
    if (kw::matches(rows[i], field)) return i;
  return std::nullopt;
}

// Where a number glued to the keyword after spaces begins in the field
// ("segnale   1800": the comma after the keyword is missing), if the field
// ends in one.
std::optional<size_t> glued_number(std::string_view field) {
  size_t start = field.size();
  while (start > 0 && field[start - 1] >= '0' && field[start - 1] <= '9') --start;
  if (start == field.size()) return std::nullopt;
  if (start > 0 && field[start - 1] == '+') --start;
  if (start == 0 || field[start - 1] != ' ') return std::nullopt;
  return start;
}

// True when a field opens a record or a section in some part of the
// sources: a header, or a keyword of the general, line or train records.
bool opens_record(std::string_view field) {
  return is_section_header(field) || first_match(kw::kGeneralRows, field) || first_match(kw::kLineRows, field) ||
         first_match(kw::kTrainRows, field);
}

// The linter's hooks on the walk of a source (compiler/source_walk.h).
class Linter {
 public:
  Linter(const std::string& file, SourceKind kind, bool with_profile, const DiagnosticSink& found)
      : file_(file), kind_(kind), with_profile_(with_profile), found_(found), unread_text_(file, kind, found) {}

  void warn(int32_t code, int line, int column, std::string message, std::string remedy = {}, int length = 0,
            std::optional<Fix> fix = std::nullopt) {
    Diagnostic d = coded_warning(code);
    if (fix) d.fixes.push_back(std::move(*fix));
    d.file = file_;
    d.line = line;
    d.column = column;
    d.length = length;
    d.message = std::move(message);
    d.remedy = std::move(remedy);
    found_(std::move(d));
  }

  // A record that stands before "[generale]" is skipped: a keyword with a
  // number after it on its line. Prose that holds a keyword is skipped by
  // design, and a text without the header is named once, by the compile's
  // error; so the warnings wait for the header.
  void skipped(const Field& f) {
    if (keyword_before_ && f.line == keyword_before_->line && parse_number(f.text))
      records_before_.push_back(*keyword_before_);
    keyword_before_.reset();
    const bool record = kind_ == SourceKind::kTrain
                            ? first_match(kw::kTrainRows, f.text).has_value()
                            : first_match(kw::kGeneralRows, f.text) || first_match(kw::kLineRows, f.text);
    if (record) keyword_before_ = f;
  }

  void general_header(const Field& f) {
    unread_text_.header_read(f);
    for (const Field& k : records_before_)
      warn(error::kBeforeGeneral, k.line, k.column,
           "\"" + k.text + "\" stands before \"[generale]\"; everything before that header is skipped",
           "move the record below the \"[generale]\" header");
    records_before_.clear();
  }

  void record(const Field& keyword, const formats::RecordFormat& format, SourcePart) {
    if (after_fine_)
      warn(error::kAfterFine, keyword.line, keyword.column, "the record \"" + keyword.text + "\" after \"[fine]\" is still read",
           "move it above \"[fine]\", or delete it");
    unread_text_.record_begins();
    keyword_ = &keyword;
    format_ = &format;
    last_.reset();
    slip_ = false;
    previous_.reset();
    on_keyword_line_ = 0;
    later_line_ = false;
    not_a_number_ = false;
    next_record_.reset();
  }

  // A value field of the record: a space before a comma, and what shows a
  // comma missing after the keyword or a record short of values.
  bool value(Field&& f, size_t index) {
    const formats::FieldFormat& field = format_->fields[index];
    const bool text = field.type == formats::FieldType::kText;
    if (index + 1 == format_->fields.size()) last_ = f;
    if (f.line == keyword_->line)
      ++on_keyword_line_;
    else
      later_line_ = true;
    if (!text && !parse_number(f.text)) {
      not_a_number_ = true;
      if (!next_record_ && f.line != keyword_->line && opens_record(f.text)) next_record_.emplace(index, f);
    }
    if (previous_ && previous_->delimiter == Delimiter::kSpace && f.text.empty() && f.delimiter == Delimiter::kComma) {
      const int after = previous_->column == 0 ? 0 : reported_number(previous_->column + previous_->text.size());
      // The spaces from the end of the number to the comma, when the empty
      // field's place is known on the same line.
      std::optional<Fix> fix;
      if (after > 0 && f.line == previous_->line && f.column > after)
        fix = field_fix(FixKind::kSeparator, "remove the space before the comma", file_, f.line, after,
                        f.column - after, "");
      slip_ = true;
      warn(error::kSpaceBeforeComma, previous_->line, after,
           "a space before a comma makes an empty field, which reads as 0; the fields after it move up by one",
           "remove the space before the comma", 0, std::move(fix));
    }
    if (text)
      previous_.reset();
    else
      previous_ = std::move(f);
    return true;
  }

  void record_end(bool complete) {
    if (!complete) return;
    const bool comma =
        missing_comma(*keyword_, *format_,
                      not_a_number_ || (later_line_ && on_keyword_line_ + 1 == format_->fields.size()));
    if (next_record_ && !comma) short_record(*keyword_, *format_, next_record_->first, next_record_->second);
    slip_ = slip_ || comma || next_record_;
    unread_text_.record_read(*keyword_, *format_, last_ ? &*last_ : nullptr, slip_);
  }

  // A candidate that is a header, or that opened no record: a keyword of
  // another part of the file, or a near miss; else text no record reads.
  void candidate(const Field& f, SourcePart part, bool opened) {
    bool told = false;  // a warning of its own names the field
    switch (part) {
      case SourcePart::kGeneral:
        if (is_section_header(f.text))
          header(f, kw::kLineSections, "line source", opened);
        else if (!opened)
          told = unread(f, kw::kGeneralRows, "a line record", kw::kLineRows, "inside the general section");
        break;
      case SourcePart::kLine:
        if (is_section_header(f.text))
          header(f, kw::kLineSections, "line source", opened);
        else if (!opened)
          told = curve_without_plan(f, part) || unread(f, kw::kLineRows, "a record of the general section",
                                                       kw::kGeneralRows, "after the general section");
        break;
      case SourcePart::kTrain:
        if (is_section_header(f.text))
          header(f, kw::kTrainSections, "train source", opened);
        else if (!opened)
          told = unread(f, kw::kTrainRows, "a record of the line source", kw::kLineRows, "in the train source");
        break;
    }
    if (!opened) left_over(f, part, told);
  }

  // A field holding "-" that the next field replaces as the candidate.
  void replaced(const Field& f, SourcePart part) { unread_text_.separator(f, part); }

  // The text's last field, never read: a keyword there is named as lost
  // by the warnings of records.
  void dropped(const Field& f, SourcePart part) {
    left_over(f, part, curve_without_plan(f, part) || is_lost_keyword(f.text, part, with_profile_));
  }

  // The walk is over.
  void finish() { unread_text_.finish(); }

 private:
  // A record written with too few values reads on into the next line: the
  // keyword or header there becomes one of its values, and the compile
  // stops at that field, a line below the record that lacks the values.
  void short_record(const Field& keyword, const formats::RecordFormat& format, size_t index, const Field& taken) {
    warn(error::kShortRecord, keyword.line, keyword.column,
         "the record \"" + keyword.text + "\" has " + std::to_string(index) + " of its " +
             std::to_string(format.fields.size()) + " values: its " + std::string(format.fields[index].name) +
             " is read from \"" + taken.text + "\" on line " + std::to_string(taken.line),
         "write every value of the record (scenario explain " + std::string(format.keyword.written) +
             " names them): " + formats::field_row(format));
  }

  // A number glued to the keyword is taken for part of it: the record's
  // values then start one field late, which shows as a field that is no
  // number or a record reaching one field into the next line.
  // True when it warned.
  bool missing_comma(const Field& keyword, const formats::RecordFormat& format, bool misaligned) {
    if (!misaligned) return false;
    const std::optional<size_t> at = glued_number(keyword.text);
    if (!at) return false;
    std::string_view word(keyword.text);
    word = word.substr(0, *at);
    while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
    if (!kw::matches(format.keyword, word)) return false;
    const std::string number = keyword.text.substr(*at);
    const int column = keyword.column == 0 ? 0 : reported_number(uint64_t(keyword.column) + *at);
    const int word_end = keyword.column == 0 ? 0 : reported_number(uint64_t(keyword.column) + word.size());
    warn(error::kMissingComma, keyword.line, column,
         "a comma is missing after the keyword \"" + std::string(word) + "\": " + number +
             " is read as part of the keyword, so every value of the record moves up by one field",
         "write a comma after the keyword: \"" + std::string(word) + ", " + number + "\"",
         static_cast<int>(number.size()),
         field_fix(FixKind::kSeparator, "write a comma after \"" + std::string(word) + "\"", file_, keyword.line,
                   word_end, 0, ","));
    return true;
  }

  void header(const Field& f, std::span<const std::string_view> known, const char* format, bool read_as_record) {
    const std::string name = lower_trimmed(f.text);
    if (name == "[fine]") after_fine_ = true;
    for (std::string_view k : known)
      if (name == k) return;
    std::string message = "\"" + f.text + "\" is not a section header of the " + format;
    if (read_as_record) message += "; it is read as a record";
    std::string known_list;
    for (std::string_view k : known) known_list += (known_list.empty() ? "" : ", ") + std::string(k);
    warn(error::kUnknownHeader, f.line, f.column, message, "the headers are " + known_list);
  }

  // A field that opens no record and is no header: a header, a
  // separator or text no record reads.
  void left_over(const Field& f, SourcePart part, bool told) {
    if (is_section_header(f.text))
      unread_text_.header_read(f);
    else if (!told && f.text.find('-') != std::string::npos)
      unread_text_.separator(f, part);
    else
      unread_text_.unread(f, part, told);
  }

  // A curve keyword is read as a record only with the plan; without it the
  // curve is left out on purpose, and so is the rest of its line.
  bool curve_without_plan(const Field& f, SourcePart part) const {
    return part == SourcePart::kLine && kw::matches(kw::kLineRows[kw::kCurve], f.text) &&
           !formats::read_as_record(formats::line_record(kw::kCurve), with_profile_);
  }

  // True when it warned.
  bool unread(const Field& f, std::span<const kw::Row> rows, const char* elsewhere_rows_name,
              std::span<const kw::Row> elsewhere_rows, const char* elsewhere_where) {
    if (f.text.empty()) return false;
    if (first_match(elsewhere_rows, f.text)) {
      warn(error::kRecordOutOfPlace, f.line, f.column,
           "\"" + f.text + "\" is " + elsewhere_rows_name + "; " + elsewhere_where + " it is not read",
           "move it to its section");
      return true;
    }
    for (const auto& row : rows) {
      if (row.ignore_case) continue;
      const kw::Row any_case{row.first, row.second, true, row.written};
      if (kw::matches(any_case, f.text)) {
        warn(error::kNearKeyword, f.line, f.column,
             "\"" + f.text + "\" matches no keyword: this keyword is case-sensitive; did you mean " +
                 std::string(row.written) + "?",
             "write the keyword in lower case", 0, keyword_fix(f, std::string(row.written)));
        return true;
      }
    }
    const auto s = suggest_keyword(f.text, rows);
    if (!s) return false;
    warn(error::kNearKeyword, f.line, f.column,
         "\"" + f.text + "\" matches no keyword and is skipped; did you mean " + *s + "?",
         "write the keyword as suggested; --allow " + std::to_string(error::kNearKeyword) +
             " makes this a warning and the record is skipped",
         0, keyword_fix(f, *s));
    return true;
  }

  // The field written as the keyword: the field's words replaced, the
  // spaces around them kept.
  std::optional<Fix> keyword_fix(const Field& f, const std::string& keyword) const {
    const size_t first = f.text.find_first_not_of(' ');
    if (f.column == 0 || first == std::string::npos) return std::nullopt;
    const size_t last = f.text.find_last_not_of(' ');
    // A suggestion for one word of several would drop the others.
    if (edit_distance(std::string_view(f.text).substr(first, last + 1 - first), keyword) > 2) return std::nullopt;
    return field_fix(FixKind::kKeyword, "write \"" + keyword + "\"", file_, f.line,
                     reported_number(uint64_t(f.column) + first), static_cast<int>(last + 1 - first), keyword);
  }

  std::string file_;
  SourceKind kind_;
  bool with_profile_;
  const DiagnosticSink& found_;
  bool after_fine_ = false;
  std::optional<Field> keyword_before_;  // a keyword before "[generale]", until its line shows a number
  std::vector<Field> records_before_;
  // The record being read.
  const Field* keyword_ = nullptr;
  const formats::RecordFormat* format_ = nullptr;
  std::optional<Field> previous_;  // the numeric field before, for a space before a comma
  size_t on_keyword_line_ = 0;     // value fields on the keyword's own line
  bool later_line_ = false, not_a_number_ = false;
  std::optional<std::pair<size_t, Field>> next_record_;  // a value read from a later record's keyword or header
  std::optional<Field> last_;  // the record's last field
  bool slip_ = false;          // a slip of the record was named
  UnreadText unread_text_;
};

// What the bytes of a source look like they were saved as, when that is not
// the Windows-1252 the simulator reads. The one place where the tool guesses
// an encoding.
enum class Guess { kWindows1252, kUtf8, kUtf8Mark, kUtf16LittleEndian, kUtf16BigEndian };

// UTF-16: a byte-order mark (FF FE little-endian, FE FF big-endian), or,
// without one, a NUL in at least three of every four odd bytes (little-endian)
// or even bytes (big-endian) and in none of the others: the Latin letters of
// UTF-16. A Windows-1252 text holds no such run of NULs.
// A UTF-8 byte-order mark (EF BB BF) names UTF-8 outright.
Guess guess_encoding(std::string_view bytes, bool utf8) {
  if (utf8 && bytes.starts_with(kUtf8Mark)) return Guess::kUtf8Mark;
  if (bytes.size() >= 2) {
    const auto b0 = static_cast<unsigned char>(bytes[0]), b1 = static_cast<unsigned char>(bytes[1]);
    if (b0 == 0xFF && b1 == 0xFE) return Guess::kUtf16LittleEndian;
    if (b0 == 0xFE && b1 == 0xFF) return Guess::kUtf16BigEndian;
    size_t nul[2] = {0, 0};
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
      nul[0] += bytes[i] == '\0';
      nul[1] += bytes[i + 1] == '\0';
    }
    const size_t pairs = bytes.size() / 2;
    if (nul[0] == 0 && nul[1] * 4 >= pairs * 3) return Guess::kUtf16LittleEndian;
    if (nul[1] == 0 && nul[0] * 4 >= pairs * 3) return Guess::kUtf16BigEndian;
  }
  if (utf8 && looks_like_utf8(bytes)) return Guess::kUtf8;
  return Guess::kWindows1252;
}

// A source that looks saved in another encoding gets one warning, first of
// all: at the first non-ASCII byte for UTF-8, at the start for UTF-16. The
// UTF-8 guess is made only when the text was not converted from UTF-8; the
// UTF-16 guess always, since a UTF-16 text of Latin letters is valid UTF-8.
void check_encoding(const std::string& file, std::string_view bytes, bool utf8, const DiagnosticSink& found) {
  const Guess guess = guess_encoding(bytes, utf8);
  if (guess == Guess::kWindows1252) return;
  Diagnostic d = coded_warning(guess == Guess::kUtf8Mark || guess == Guess::kUtf8 ? error::kUtf8Text : error::kUtf16Text);
  d.file = file;
  d.line = 1;
  d.column = 1;
  if (guess == Guess::kUtf8Mark) {
    d.message =
        "the file starts with a UTF-8 byte-order mark, so it is UTF-8 encoded; the simulator reads Windows-1252, "
        "where the mark is three letters before the first field and accented texts would arrive garbled";
    d.remedy =
        "pass --input-encoding utf-8 to convert it while compiling (the mark is dropped), or save the file as "
        "Windows-1252 without a mark (--allow 308 compiles the bytes as they are)";
  } else if (guess == Guess::kUtf8) {
    uint64_t line = 1, column = 1;
    for (unsigned char c : bytes) {
      if (c >= 0x80) break;
      if (c == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    d.line = reported_number(line);
    d.column = d.line == 0 ? 0 : reported_number(column);
    d.message =
        "the file looks UTF-8 encoded; the simulator reads Windows-1252, so its accented texts would arrive "
        "garbled";
    d.remedy =
        "pass --input-encoding utf-8 to convert it while compiling, or save the file as Windows-1252 (--allow 308 "
        "compiles the bytes as they are)";
  } else {
    d.message = std::string("the file looks UTF-16 encoded (") +
                (guess == Guess::kUtf16LittleEndian ? "little" : "big") +
                "-endian); the simulator reads Windows-1252, where every other byte of it is a NUL, so none of "
                "its keywords or numbers would be read";
    d.remedy = "save the file as Windows-1252";
  }
  found(std::move(d));
}

std::vector<Diagnostic> all_of(void (*lint)(const std::string&, std::string_view, const LintOptions&,
                                            const DiagnosticSink&),
                               const std::string& file, std::string_view bytes, const LintOptions& options) {
  std::vector<Diagnostic> out;
  lint(file, bytes, options, [&out](Diagnostic d) { out.push_back(std::move(d)); });
  return out;
}

}  // namespace

void lint_line_source(const std::string& file, std::string_view bytes, const LintOptions& options,
                      const DiagnosticSink& found) {
  check_encoding(file, bytes, options.check_encoding, found);
  Linter lint(file, SourceKind::kLine, options.with_profile, found);
  FieldReader reader(bytes);
  walk_source(reader, SourceKind::kLine, options.with_profile, lint);
  lint.finish();
}

void lint_train_source(const std::string& file, std::string_view bytes, const LintOptions& options,
                       const DiagnosticSink& found) {
  check_encoding(file, bytes, options.check_encoding, found);
  Linter lint(file, SourceKind::kTrain, true, found);
  FieldReader reader(bytes);
  walk_source(reader, SourceKind::kTrain, true, lint);
  lint.finish();
}

std::vector<Diagnostic> lint_line_source(const std::string& file, std::string_view bytes, const LintOptions& options) {
  return all_of(lint_line_source, file, bytes, options);
}

std::vector<Diagnostic> lint_train_source(const std::string& file, std::string_view bytes, const LintOptions& options) {
  return all_of(lint_train_source, file, bytes, options);
}

}  // namespace scenario::tool
