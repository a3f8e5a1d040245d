#include "tools/checks/record_warnings_reader.h"

#include <algorithm>
#include <span>
#include <stdexcept>

#include "compiler/keywords.h"
#include "compiler/record_scanner.h"
#include "tools/diagnostics/warning_policy.h"

namespace scenario::tool {

namespace {

namespace kw = keywords;

using Records = std::span<const formats::RecordFormat>;

// The field reader as the scanner's source, remembering the last field it
// gave: the one the scanner drops when the text ends after it.
class Source {
 public:
  explicit Source(std::string_view bytes) : reader_(bytes) {}

  bool eof() const { return reader_.eof(); }
  std::optional<Field> text() {
    std::optional<Field> f = reader_.text();
    if (f) last_ = *f;
    return f;
  }
  FieldReader& reader() { return reader_; }
  const std::optional<Field>& last() const { return last_; }

 private:
  FieldReader reader_;
  std::optional<Field> last_;
};

class Walk {
 public:
  Walk(std::string_view bytes, const RecordVisit& visit) : src_(bytes), visit_(visit) {}

  bool find_general() { return out_.general_found = find_general_header(src_); }

  std::optional<Field> candidate(const ScanRules& rules, Records table, bool curves) {
    std::optional<Field> f = next_candidate(src_, rules);
    if (!f && src_.eof() && src_.last() && src_.last()->text.find('-') == std::string::npos &&
        opens_record(src_.last()->text, table, curves))
      out_.lost_keyword = src_.last();
    return f;
  }

  // Reads every record the field opens, as the readers do. False when the
  // reading ends inside one.
  bool records(const Field& keyword, Records table, bool curves) {
    bool read = true;
    kw::for_each_match(table, keyword.text, [&](size_t i) {
      if (!formats::read_as_record(table[i], curves)) return true;
      out_.record_opened = true;
      read = record(keyword, table[i]);
      return read;
    });
    return read;
  }

  SourceWalk take() { return std::move(out_); }

 private:
  static bool opens_record(std::string_view field, Records table, bool curves) {
    bool any = false;
    kw::for_each_match(table, field, [&](size_t i) {
      any = any || formats::read_as_record(table[i], curves);
      return true;
    });
    return any;
  }

  bool record(const Field& keyword, const formats::RecordFormat& format) {
    ReadRecord r;
    r.format = &format;
    r.keyword = keyword;
    for (const formats::FieldFormat& field : format.fields) {
      const bool text = field.type == formats::FieldType::kText;
      std::optional<Field> f = text ? src_.reader().text() : src_.reader().number();
      if (!f) return false;
      int64_t value = 0;
      if (!text) {
        const std::optional<int64_t> v = parse_number(f->text);
        // The compile fails here: nothing after this field is read.
        if (!v || *v < formats::type_min(field.type) || *v > formats::type_max(field.type)) return false;
        value = *v;
      }
      r.fields.push_back(std::move(*f));
      r.numbers.push_back(value);
    }
    visit_(r);
    return true;
  }

  Source src_;
  const RecordVisit& visit_;
  SourceWalk out_;
};

}  // namespace

size_t ReadRecord::index(std::string_view name) const {
  for (size_t i = 0; i < format->fields.size(); ++i)
    if (format->fields[i].name == name) return i;
  throw std::logic_error("the record \"" + std::string(format->keyword.written) + "\" has no field " +
                         std::string(name));
}

SourceWalk walk_line_records(std::string_view bytes, bool with_profile, const RecordVisit& visit) {
  Walk walk(bytes, visit);
  if (!walk.find_general()) return walk.take();
  // The general section ends at the first header after "[generale]".
  while (auto f = walk.candidate(kGeneralScan, formats::general_records(), true)) {
    if (!walk.records(*f, formats::general_records(), true)) return walk.take();
    if (closes_general_section(f->text)) break;
  }
  while (auto f = walk.candidate(kLineScan, formats::line_records(), with_profile))
    if (!walk.records(*f, formats::line_records(), with_profile)) break;
  return walk.take();
}

SourceWalk walk_train_records(std::string_view bytes, const RecordVisit& visit) {
  Walk walk(bytes, visit);
  if (!walk.find_general()) return walk.take();
  while (auto f = walk.candidate(kTrainScan, formats::train_records(), true))
    if (!walk.records(*f, formats::train_records(), true)) break;
  return walk.take();
}

std::optional<int64_t> route_length_of(std::string_view line_bytes, bool with_profile) {
  std::optional<int64_t> length;
  (void)walk_line_records(line_bytes, with_profile, [&length](const ReadRecord& r) {
    if (r.is(formats::general_record(keywords::kLength))) length = r.number("lunghezza");
  });
  return length;
}

Diagnostic field_warning(int32_t code, const std::string& file, const Field& at, std::string message,
                         std::string remedy) {
  Diagnostic d = coded_warning(code);
  d.file = file;
  d.line = at.line;
  d.column = at.column;
  d.length = static_cast<int>(std::min<size_t>(at.text.size(), 0x7FFFFFFF));
  d.message = std::move(message);
  d.remedy = std::move(remedy);
  return d;
}

std::string metres_text(int64_t metres) { return std::to_string(metres) + " m"; }

}  // namespace scenario::tool
