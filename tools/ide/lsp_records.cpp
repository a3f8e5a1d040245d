#include "tools/ide/lsp_records.h"

#include <span>

#include "compiler/keywords.h"
#include "compiler/record_scanner.h"

namespace scenario::tool::lsp {

namespace {

namespace kw = keywords;

// The field reader as the scanner's source, remembering the last field it
// gave with its offsets.
class Source {
 public:
  explicit Source(const SourceText& text) : text_(text), reader_(text.cp1252()) {}

  bool eof() const { return reader_.eof(); }
  std::optional<Field> text() { return read(false); }
  std::optional<Field> number() { return read(true); }
  const FieldSpan& last() const { return last_; }

 private:
  std::optional<Field> read(bool numeric) {
    std::optional<Field> f = numeric ? reader_.number() : reader_.text();
    if (f) {
      last_.field = *f;
      last_.begin = text_.offset_of(f->line, f->column);
      last_.end = last_.begin + f->text.size();
      last_.next = reader_.eof() ? text_.cp1252().size() : text_.offset_of(reader_.line(), reader_.column());
    }
    return f;
  }

  const SourceText& text_;
  FieldReader reader_;
  FieldSpan last_;
};

bool is_header(std::string_view field) {
  return field.find('[') != std::string_view::npos && field.find(']') != std::string_view::npos;
}

class Walk {
 public:
  Walk(const SourceText& text, SourceKind kind) : src_(text) { view_.kind = kind; }

  EditorView run() {
    if (!find_general_header(src_)) return std::move(view_);
    view_.headers.push_back(src_.last());
    view_.general_begin = src_.last().next;
    if (view_.kind == SourceKind::kTrain) {
      while (step(kTrainScan, formats::train_records(), Part::kTrain)) {
      }
      return std::move(view_);
    }
    while (std::optional<FieldSpan> c = candidate(kGeneralScan)) {
      if (closes_general_section(c->field.text)) {
        view_.general_end = c->begin;
        if (!records(*c, formats::general_records(), Part::kGeneral)) return std::move(view_);
        break;
      }
      if (!records(*c, formats::general_records(), Part::kGeneral)) return std::move(view_);
    }
    while (step(kLineScan, formats::line_records(), Part::kLine)) {
    }
    return std::move(view_);
  }

 private:
  std::optional<FieldSpan> candidate(const ScanRules& rules) {
    if (!next_candidate(src_, rules)) return std::nullopt;
    const FieldSpan c = src_.last();
    if (is_header(c.field.text)) view_.headers.push_back(c);
    return c;
  }

  bool step(const ScanRules& rules, std::span<const formats::RecordFormat> table, Part part) {
    const std::optional<FieldSpan> c = candidate(rules);
    return c && records(*c, table, part);
  }

  // Reads every record the candidate opens; false when the text ends
  // inside one.
  bool records(const FieldSpan& keyword, std::span<const formats::RecordFormat> table, Part part) {
    bool read = true;
    kw::for_each_match(table, keyword.field.text, [&](size_t i) {
      read = record(keyword, table[i], part);
      return read;
    });
    return read;
  }

  bool record(const FieldSpan& keyword, const formats::RecordFormat& format, Part part) {
    EditorRecord r;
    r.format = &format;
    r.part = part;
    r.keyword = keyword;
    for (const formats::FieldFormat& f : format.fields) {
      const bool text = f.type == formats::FieldType::kText;
      if (!(text ? src_.text() : src_.number())) {
        view_.records.push_back(std::move(r));
        return false;
      }
      r.fields.push_back(src_.last());
    }
    r.complete = true;
    view_.records.push_back(std::move(r));
    return true;
  }

  Source src_;
  EditorView view_;
};

}  // namespace

EditorView read_for_editor(const SourceText& text, SourceKind kind) { return Walk(text, kind).run(); }

Part part_at(const EditorView& view, size_t offset) {
  if (!view.general_begin || offset < *view.general_begin) return Part::kBeforeGeneral;
  if (view.kind == SourceKind::kTrain) return Part::kTrain;
  if (view.general_end && offset >= *view.general_end) return Part::kLine;
  return Part::kGeneral;
}

const EditorRecord* record_at(const EditorView& view, size_t offset) {
  for (auto r = view.records.rbegin(); r != view.records.rend(); ++r) {
    if (r->keyword.begin > offset) continue;
    const size_t last = r->fields.empty() ? r->keyword.next : r->fields.back().next;
    if (offset < last || (!r->complete && offset <= last)) return &*r;
  }
  return nullptr;
}

std::optional<size_t> field_at(const EditorRecord& record, size_t offset) {
  if (offset < record.keyword.next) return std::nullopt;
  for (size_t i = 0; i < record.fields.size(); ++i)
    if (offset < record.fields[i].next) return i;
  const size_t due = record.fields.size();
  if (record.format->fields.empty()) return std::nullopt;
  return std::min(due, record.format->fields.size() - 1);
}

}  // namespace scenario::tool::lsp
