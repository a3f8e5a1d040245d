#include "tools/lsp/lsp_assist.h"

#include <span>

#include "compiler/keywords.h"
#include "compiler/record_scanner.h"
#include "tools/diagnostics/diagnostics.h"
#include "tools/lsp/lsp_diagnostics.h"

namespace scenario::tool::lsp {

namespace {

namespace kw = keywords;

// LSP kinds used here.
constexpr int kCompletionKeyword = 14;
constexpr int kInsertSnippet = 2;
constexpr int kSymbolNamespace = 3;
constexpr int kSymbolEvent = 24;
constexpr int kSymbolField = 8;
constexpr int kSymbolObject = 19;

std::string field_line(const formats::FieldFormat& f) {
  std::string out = std::string(f.name) + " (" + std::string(formats::type_name(f.type));
  if (!f.unit.empty()) out += ", " + std::string(f.unit);
  return out + "): " + std::string(f.meaning) + "; expected " + formats::expects(f);
}

Range range_of(const SourceText& text, size_t begin, size_t end) { return {text.position_of(begin), text.position_of(end)}; }

std::span<const formats::RecordFormat> records_of(Part part) {
  switch (part) {
    case Part::kGeneral:
      return formats::general_records();
    case Part::kLine:
      return formats::line_records();
    case Part::kTrain:
      return formats::train_records();
    case Part::kBeforeGeneral:
      break;
  }
  return {};
}

// The record's first value as written, with its unit ("2800 m").
std::string first_value(const EditorRecord& r) {
  const std::string_view unit = r.format->fields.empty() ? std::string_view() : r.format->fields[0].unit;
  return shown_text(r.fields[0].field.text) + (unit.empty() ? "" : " " + std::string(unit));
}

}  // namespace

nlohmann::json signature_help(const EditorView& view, size_t offset) {
  const EditorRecord* record = record_at(view, offset);
  if (!record) return nullptr;
  const formats::RecordFormat& format = *record->format;
  const std::string label = formats::field_row(format);
  nlohmann::json parameters = nlohmann::json::array();
  size_t at = format.keyword.written.size();
  for (const formats::FieldFormat& f : format.fields) {
    at += 2;  // ", "
    parameters.push_back({{"label", {at, at + f.name.size()}}, {"documentation", field_line(f)}});
    at += f.name.size();
  }
  const std::optional<size_t> field = field_at(*record, offset);
  nlohmann::json signature = {{"label", label},
                              {"documentation", std::string(format.meaning)},
                              {"parameters", std::move(parameters)}};
  // On the keyword itself no field is active.
  if (field) signature["activeParameter"] = *field;
  nlohmann::json help = {{"signatures", {std::move(signature)}}, {"activeSignature", 0}};
  if (field) help["activeParameter"] = *field;
  return help;
}

std::string record_snippet(const formats::RecordFormat& format) {
  std::string out(format.keyword.written);
  int n = 1;
  for (const formats::FieldFormat& f : format.fields)
    out += ", ${" + std::to_string(n++) + ":" + std::string(f.name) + "}";
  return out;
}

nlohmann::json completion_items(const EditorView& view, size_t offset) {
  nlohmann::json items = nlohmann::json::array();
  const Part part = part_at(view, offset);
  if (part == Part::kBeforeGeneral) {
    items.push_back({{"label", std::string(kGeneralHeader)},
                     {"kind", kCompletionKeyword},
                     {"detail", "the header after which the records are read"}});
    return items;
  }
  for (const formats::RecordFormat& format : records_of(part)) {
    std::string fields;
    for (const formats::FieldFormat& f : format.fields) fields += "- " + field_line(f) + "\n";
    items.push_back({{"label", std::string(format.keyword.written)},
                     {"kind", kCompletionKeyword},
                     {"detail", std::string(format.meaning)},
                     {"documentation", {{"kind", "markdown"}, {"value", fields}}},
                     {"insertTextFormat", kInsertSnippet},
                     {"insertText", record_snippet(format)}});
  }
  return items;
}

nlohmann::json document_symbols(const EditorView& view, const SourceText& text) {
  nlohmann::json top = nlohmann::json::array();
  const size_t text_end = text.cp1252().size();
  auto symbol_of = [&](const EditorRecord& r) -> nlohmann::json {
    const formats::RecordFormat& f = *r.format;
    std::string name;
    int kind = kSymbolObject;
    size_t select_begin = r.keyword.begin, select_end = r.keyword.end;
    if (&f == &formats::train_record(kw::kStation)) {
      kind = kSymbolField;
      if (r.fields.size() == f.fields.size()) {
        name = shown_text(r.fields.back().field.text);
        select_begin = r.fields.back().begin;
        select_end = r.fields.back().end;
      }
      if (name.empty()) name = "stazione" + (r.fields.empty() ? "" : " " + shown_text(r.fields[0].field.text) + " m");
    } else {
      // Every other record by its keyword and its first value: a position
      // for the stretches and objects, the value itself for a setting.
      if (&f == &formats::train_record(kw::kSignal) || &f == &formats::train_record(kw::kSlowdown)) kind = kSymbolEvent;
      // A curve's keyword names its side and class, the repetition's how
      // many codes: those keep the keyword as the source writes it.
      const bool own_keyword = &f == &formats::line_record(kw::kCurve) || &f == &formats::general_record(kw::kRepetition);
      name = (own_keyword ? shown_text(r.keyword.field.text) : std::string(f.keyword.written)) +
             (r.fields.empty() ? "" : " " + first_value(r));
    }
    nlohmann::json s = {{"name", name},
                        {"kind", kind},
                        {"range", to_json(range_of(text, r.keyword.begin, std::max(r.end(), r.keyword.end)))},
                        {"selectionRange", to_json(range_of(text, select_begin, select_end))}};
    if (!r.fields.empty()) s["detail"] = first_value(r);
    return s;
  };
  size_t next_record = 0;
  // Records before the first header belong to no section.
  const size_t first_header = view.headers.empty() ? text_end : view.headers.front().begin;
  for (; next_record < view.records.size() && view.records[next_record].keyword.begin < first_header; ++next_record)
    top.push_back(symbol_of(view.records[next_record]));
  for (size_t h = 0; h < view.headers.size(); ++h) {
    const FieldSpan& header = view.headers[h];
    const size_t end = h + 1 < view.headers.size() ? view.headers[h + 1].begin : text_end;
    nlohmann::json children = nlohmann::json::array();
    size_t last = header.end;
    for (; next_record < view.records.size() && view.records[next_record].keyword.begin < end; ++next_record) {
      const EditorRecord& r = view.records[next_record];
      last = std::max(last, r.end());
      children.push_back(symbol_of(r));
    }
    // A section reaches to the next header, or further when a record of it
    // runs on past that header.
    const size_t section_end = std::max(last, end);
    std::string name = shown_text(header.field.text);
    if (name.empty()) name = "[ ]";
    top.push_back({{"name", name},
                   {"kind", kSymbolNamespace},
                   {"range", to_json(range_of(text, header.begin, section_end))},
                   {"selectionRange", to_json(range_of(text, header.begin, header.end))},
                   {"children", std::move(children)}});
  }
  return top;
}

}  // namespace scenario::tool::lsp
