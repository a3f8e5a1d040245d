#include "tools/checks/document_warnings.h"

#include <algorithm>
#include <vector>

#include "compiler/arith.h"
#include "compiler/error_codes.h"
#include "scenario/cp1252.h"
#include "scenario/kilometre_posts.h"
#include "scenario/sheet_pages.h"

namespace scenario::tool {

namespace {

std::vector<std::string_view> views(const std::vector<std::string>& lines) {
  return {lines.begin(), lines.end()};
}

// The first line of the lines that holds the text; 0 when none does.
int line_holding(const std::vector<std::string>& lines, std::string_view text) {
  if (text.empty()) return 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find(text) != std::string::npos) return static_cast<int>(i + 1);
  }
  return 0;
}

// The line of a text the documents put together from the names of the
// sources ("Partenza - Arrivo", the stations around a slowdown): that of
// its longest part, the name that made it too wide; 0 when no line holds one.
int line_of_longest_part(const std::vector<std::string>& lines, std::string_view text) {
  constexpr std::string_view kJoin = " - ";
  std::string_view longest;
  while (!text.empty()) {
    const size_t at = text.find(kJoin);
    const std::string_view part = text.substr(0, at);
    if (part.size() > longest.size() && line_holding(lines, part) > 0) longest = part;
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + kJoin.size());
  }
  return line_holding(lines, longest);
}

Diagnostic cut_warning(const DocumentCut& c) {
  Diagnostic d;
  d.severity = Severity::kWarning;
  switch (c.kind) {
    case CutKind::kText:
      d.code = error::kDocumentTextCut;
      d.message = c.document + ": " + c.what + " \"" + c.value + "\" is wider than its column and shows as \"" +
                  c.shown + "\"";
      d.remedy = "shorten it to " + std::to_string(text_width(c.shown)) + " characters or fewer";
      break;
    case CutKind::kNumber:
      d.code = error::kDocumentNumberCut;
      d.message = c.document + ": " + c.what + " " + c.value + " lies beyond its column and shows as " + c.shown;
      d.remedy = "write a value the column shows";
      break;
    case CutKind::kRowsLeftOff:
      d.code = error::kSlowdownsLeftOff;
      d.message = c.document + ": " + c.value + " " + c.what + ", but the table holds " + c.shown +
                  "; the rest are left off";
      d.remedy = "give the train no more than " + c.shown + " slowdowns";
      break;
  }
  return d;
}

// One cut for each text: a station's name cut in the title's box and in the
// table's column is one slip of the author's, told once with every place it
// is cut and the narrowest of its cuts.
std::vector<DocumentCut> one_per_text(const std::vector<DocumentCut>& cuts) {
  std::vector<DocumentCut> out;
  for (const DocumentCut& c : cuts) {
    auto same = std::find_if(out.begin(), out.end(), [&c](const DocumentCut& o) {
      return c.kind == CutKind::kText && o.kind == CutKind::kText && o.value == c.value;
    });
    if (same == out.end()) {
      out.push_back(c);
      continue;
    }
    if (same->document != c.document) {
      same->document += " and " + c.document;
    }
    if (same->what.find(c.what) == std::string::npos) same->what += ", " + c.what;
    if (text_width(c.shown) < text_width(same->shown)) same->shown = c.shown;
  }
  return out;
}

}  // namespace

std::vector<std::string> text_lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> settings_lines(std::string_view bytes) {
  if (!looks_like_utf8(bytes)) return text_lines(cp1252_to_utf8(bytes));
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return text_lines(bytes);
}

std::optional<int> settings_top_speed(std::string_view settings_bytes) {
  if (settings_bytes.empty()) return std::nullopt;
  const std::vector<std::string> lines = settings_lines(settings_bytes);
  const std::vector<std::string_view> sv = views(lines);
  return settings_top_speed(read_document_settings(sv));
}

std::optional<DriverDocuments> document_check(const DocumentInput& in, const DiagnosticSink& found) {
  const std::vector<std::string> settings_lines = tool::settings_lines(in.settings_bytes);
  std::vector<SettingsProblem> problems;
  const std::vector<std::string_view> sv = views(settings_lines);
  const DocumentSettings settings = read_document_settings(sv, &problems);
  for (const SettingsProblem& p : problems) {
    Diagnostic d;
    d.severity = Severity::kWarning;
    d.file = in.settings_file;
    d.line = p.line;
    d.column = 1;
    d.message = "the document settings pass over this line: " + p.message;
    d.remedy = "write \"key, value\" with a key and a value that docs/document-settings.md names";
    found(std::move(d));
  }
  const std::vector<std::string> train_lines = text_lines(cp1252_to_utf8(in.train_bytes));
  const std::vector<std::string_view> v = views(train_lines);
  auto facts = read_train_facts(v);
  if (!facts) return std::nullopt;
  DocumentSources sources{in.route, in.train, std::move(*facts), {}};
  if (in.model && in.model->grid_sized() && has_kilometre_reference(in.model->table)) {
    sources.posts = kilometre_stretches(in.model->table, stretch_metres(in.model->grid_end));
  }
  DriverDocuments documents = driver_documents(sources, settings);
  for (const DocumentCut& c : one_per_text(documents.cuts)) {
    Diagnostic d = cut_warning(c);
    // A text stands where the author wrote it: in the train source, or in
    // the settings.
    d.file = in.train_file;
    if (c.what == kKilometreCut) d.file = in.line_file;
    if (c.kind == CutKind::kText) {
      if (const int line = line_holding(train_lines, c.value)) {
        d.line = line;
      } else if (const int setting = line_holding(settings_lines, c.value)) {
        // Not the train's own text: one the settings give.
        d.file = in.settings_file;
        d.line = setting;
      } else {
        // Made of the train's names: at the longest of them.
        d.line = line_of_longest_part(train_lines, c.value);
      }
      if (d.line > 0) d.column = 1;
    }
    found(std::move(d));
  }
  return documents;
}

}  // namespace scenario::tool
