#include "tools/ide/lsp_records.h"

#include "compiler/record_scanner.h"
#include "compiler/source_walk.h"

namespace scenario::tool::lsp {

namespace {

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

Part part_of(SourcePart part) {
  switch (part) {
    case SourcePart::kGeneral:
      return Part::kGeneral;
    case SourcePart::kLine:
      return Part::kLine;
    case SourcePart::kTrain:
      break;
  }
  return Part::kTrain;
}

// The editor's hooks on the walk of a source (compiler/source_walk.h): the
// spans of every record read, the one cut short by the end of the text
// included, and of the headers.
class Walk {
 public:
  Walk(const SourceText& text, SourceKind kind) : src_(text) { view_.kind = kind; }

  EditorView run(bool with_profile) {
    walk_source(src_, view_.kind, with_profile, *this);
    return std::move(view_);
  }

  void general_header(const Field&) {
    view_.headers.push_back(src_.last());
    view_.general_begin = src_.last().next;
  }

  void record(const Field&, const formats::RecordFormat& format, SourcePart part) {
    // A keyword that opens more than one record is the candidate read
    // last only before the first of them.
    if (!keyword_taken_) keyword_ = src_.last();
    keyword_taken_ = true;
    record_ = EditorRecord{};
    record_.format = &format;
    record_.part = part_of(part);
    record_.keyword = keyword_;
  }

  bool value(Field&&, size_t) {
    record_.fields.push_back(src_.last());
    return true;
  }

  void record_end(bool complete) {
    record_.complete = complete;
    view_.records.push_back(std::move(record_));
  }

  void candidate(const Field& f, SourcePart part, bool) {
    if (is_section_header(f.text)) {
      const FieldSpan& header = keyword_taken_ ? keyword_ : src_.last();
      view_.headers.push_back(header);
      if (part == SourcePart::kGeneral) view_.general_end = header.begin;
    }
    keyword_taken_ = false;
  }

 private:
  Source src_;
  EditorView view_;
  FieldSpan keyword_;  // the candidate of the records being read
  bool keyword_taken_ = false;
  EditorRecord record_;
};

}  // namespace

EditorView read_for_editor(const SourceText& text, SourceKind kind, bool with_profile) {
  return Walk(text, kind).run(with_profile);
}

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
