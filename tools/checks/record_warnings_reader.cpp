#include "tools/checks/record_warnings_reader.h"

#include <algorithm>
#include <span>
#include <stdexcept>

#include "compiler/keywords.h"
#include "compiler/source_walk.h"
#include "tools/diagnostics/warning_policy.h"

namespace scenario::tool {

namespace {

namespace kw = keywords;

using Records = std::span<const formats::RecordFormat>;

// True when the field opens a record of the table.
bool opens_record(std::string_view field, Records table, bool curves) {
  bool any = false;
  kw::for_each_match(table, field, [&](size_t i) {
    any = any || formats::read_as_record(table[i], curves);
    return true;
  });
  return any;
}

// The reader's hooks on the walk of a source (compiler/source_walk.h): each
// record with its values converted, handed out when all of them read; the
// walk ends where the compile would fail. One record is filled in turn.
class Reader {
 public:
  Reader(bool with_profile, const RecordVisit& visit, SourceKind kind, std::span<const SourceLocation> left_out)
      : with_profile_(with_profile), visit_(visit), kind_(kind), left_out_(left_out) {}

  void general_header(const Field&) { out_.general_found = true; }

  void record(const Field& keyword, const formats::RecordFormat& format, SourcePart) {
    out_.record_opened = true;
    r_.format = &format;
    r_.keyword = keyword;
    r_.fields.clear();
    r_.numbers.clear();
    r_.left_out = is_left_out(keyword);
    whole_ = true;
  }

  // A record left out is read past to its last field even when a value
  // does not convert, as the read-on compile reads past it; it is then not
  // handed out.
  bool value(Field&& f, size_t index) {
    if (!whole_) return true;
    const formats::FieldFormat& field = r_.format->fields[index];
    int64_t value = 0;
    if (field.type != formats::FieldType::kText) {
      const std::optional<int64_t> v = parse_number(f.text);
      if (!v || *v < formats::type_min(field.type) || *v > formats::type_max(field.type)) {
        // The compile fails here: nothing after this field is read.
        if (!r_.left_out) return false;
        whole_ = false;
        return true;
      }
      value = *v;
    }
    r_.fields.push_back(std::move(f));
    r_.numbers.push_back(value);
    return true;
  }

  void record_end(bool complete) {
    if (complete && whole_) visit_(r_);
  }

  // A keyword as the text's last field. In the general section the line
  // records' keywords count too: the section's end is where they would be
  // read.
  void dropped(const Field& f, SourcePart part) {
    if (is_lost_keyword(f.text, part, with_profile_)) out_.lost_keyword = f;
  }

  SourceWalk take() { return std::move(out_); }

 private:
  bool is_left_out(const Field& keyword) const {
    return std::any_of(left_out_.begin(), left_out_.end(), [&](const SourceLocation& l) {
      return l.file == kind_ && l.line == keyword.line && l.column == keyword.column;
    });
  }

  bool with_profile_;
  const RecordVisit& visit_;
  SourceKind kind_;
  std::span<const SourceLocation> left_out_;
  ReadRecord r_;
  bool whole_ = true;
  SourceWalk out_;
};

}  // namespace

bool is_lost_keyword(std::string_view field, SourcePart part, bool with_profile) {
  if (field.find('-') != std::string_view::npos) return false;
  return part == SourcePart::kTrain
             ? opens_record(field, formats::train_records(), true)
             : (part == SourcePart::kGeneral && opens_record(field, formats::general_records(), true)) ||
                   opens_record(field, formats::line_records(), with_profile);
}

size_t ReadRecord::index(std::string_view name) const {
  for (size_t i = 0; i < format->fields.size(); ++i)
    if (format->fields[i].name == name) return i;
  throw std::logic_error("the record \"" + std::string(format->keyword.written) + "\" has no field " +
                         std::string(name));
}

SourceWalk walk_line_records(std::string_view bytes, bool with_profile, const RecordVisit& visit,
                             std::span<const SourceLocation> left_out) {
  Reader reader(with_profile, visit, SourceKind::kLine, left_out);
  FieldReader fields(bytes);
  walk_source(fields, SourceKind::kLine, with_profile, reader);
  return reader.take();
}

SourceWalk walk_train_records(std::string_view bytes, const RecordVisit& visit,
                              std::span<const SourceLocation> left_out) {
  Reader reader(true, visit, SourceKind::kTrain, left_out);
  FieldReader fields(bytes);
  walk_source(fields, SourceKind::kTrain, true, reader);
  return reader.take();
}

std::optional<int64_t> route_length_of(std::string_view line_bytes, bool with_profile,
                                       std::span<const SourceLocation> left_out) {
  std::optional<int64_t> length;
  (void)walk_line_records(
      line_bytes, with_profile,
      [&length](const ReadRecord& r) {
        if (r.is(formats::general_record(keywords::kLength))) length = r.number("lunghezza");
      },
      left_out);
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
