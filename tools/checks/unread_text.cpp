#include "tools/checks/unread_text.h"

#include <span>
#include <utility>

#include "compiler/error_codes.h"
#include "compiler/keywords.h"
#include "tools/diagnostics/keyword_suggestion.h"
#include "tools/diagnostics/warning_policy.h"

namespace scenario::tool {

namespace {

namespace kw = keywords;

// The column just after the field's text; 0 when its place is not known.
uint64_t end_of(const Field& f) { return f.column == 0 ? 0 : uint64_t(f.column) + f.text.size(); }

bool holds_nothing(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

std::span<const kw::Row> rows_of(SourcePart part) {
  switch (part) {
    case SourcePart::kGeneral:
      return kw::kGeneralRows;
    case SourcePart::kLine:
      return kw::kLineRows;
    case SourcePart::kTrain:
      break;
  }
  return kw::kTrainRows;
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// "\"FS\"", or "\"9000\" and 2 more fields".
std::string fields_named(const std::string& first, size_t more) {
  if (more == 0) return quoted(first);
  return quoted(first) + " and " + std::to_string(more) + (more == 1 ? " more field" : " more fields");
}

}  // namespace

void UnreadText::record_read(const Field& keyword, const formats::RecordFormat& format, const Field* last, bool slip) {
  const Field& at = last ? *last : keyword;
  reached(Reach{at.line, end_of(at), Kind::kRecord, slip, keyword.text, last ? last->text : std::string(),
                last && format.fields.back().type == formats::FieldType::kText, &format});
}

void UnreadText::header_read(const Field& header) {
  reached(Reach{header.line, end_of(header), Kind::kHeader, false, header.text, {}, false, nullptr});
}

void UnreadText::separator(const Field& f, SourcePart part) {
  const bool after_read = reach_.line == f.line && reach_.kind != Kind::kSeparator;
  if ((run_ && run_->line == f.line) || after_read) {
    unread(f, part, false);
    return;
  }
  reached(Reach{f.line, end_of(f), Kind::kSeparator, false, {}, {}, false, nullptr});
}

void UnreadText::unread(const Field& f, SourcePart part, bool told) {
  if (holds_nothing(f.text)) return;
  if (run_ && run_->line == f.line) {
    run_->end = end_of(f);
    ++run_->more;
    return;
  }
  flush();
  Run r;
  r.line = f.line;
  r.end = end_of(f);
  r.told = told;
  r.first = f.text;
  r.part = part;
  if (reach_.line == f.line && f.line != 0) {
    // From the end of what was read on the line: the comma or spaces
    // between are part of what is left.
    r.start = reach_.end;
    r.after_read = reach_.kind != Kind::kSeparator;
    r.told = told || reach_.slip;
    r.after = reach_;
  } else {
    r.start = f.column;
  }
  run_ = std::move(r);
}

void UnreadText::reached(Reach r) {
  flush();
  reach_ = std::move(r);
}

std::string UnreadText::part_name(SourcePart part) const {
  switch (part) {
    case SourcePart::kGeneral:
      return "the general section";
    case SourcePart::kLine:
      return "the line records";
    case SourcePart::kTrain:
      break;
  }
  return kind_ == SourceKind::kTrain ? "the train source" : "the line source";
}

void UnreadText::flush() {
  if (!run_) return;
  Run r = std::move(*run_);
  run_.reset();
  if (r.told) return;
  Diagnostic d = coded_warning(r.after_read ? error::kTextAfterRecord : error::kUnreadLine);
  d.file = file_;
  d.line = r.line;
  const bool placed = r.line != 0 && r.start != 0 && r.end >= r.start;
  d.column = placed ? reported_number(r.start) : 0;
  d.length = placed && d.column != 0 ? reported_number(r.end - r.start) : 0;
  if (!r.after_read) {
    d.message = quoted(r.first) + " opens no record: no keyword of " + part_name(r.part) + " matches it, so " +
                (r.more == 0 ? "it is" : "it and the " + std::to_string(r.more) +
                                             (r.more == 1 ? " field" : " fields") + " after it on its line are") +
                " not read";
    if (const auto s = expand_keyword(r.first, rows_of(r.part))) d.message += "; did you mean " + *s + "?";
    d.remedy = "write the keyword of the record (scenario explain lists them), or delete the line";
  } else if (r.after.kind == Kind::kHeader) {
    d.message = fields_named(r.first, r.more) + " after the header " + quoted(r.after.name) + " on its line " +
                (r.more == 0 ? "is" : "are") + " not read";
    d.remedy = "delete it, or give it a line of its own";
  } else {
    d.message = "the record " + quoted(r.after.name) + " ends at its last field, " + quoted(r.after.last) + "; " +
                fields_named(r.first, r.more) + " after it on its line " + (r.more == 0 ? "is" : "are") +
                " not read";
    const std::string keyword(r.after.format->keyword.written);
    d.remedy = r.after.last_is_text
                   ? "a text ends at its first comma: leave the comma out if the text goes on, or delete what "
                     "follows the record"
                   : "the record has " + std::to_string(r.after.format->fields.size()) +
                         " values (scenario explain " + keyword + " names them): delete what follows them";
  }
  found_(std::move(d));
}

}  // namespace scenario::tool
