#include "tools/checks/document_warnings.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "compiler/arith.h"
#include "compiler/error_codes.h"
#include "compiler/error_table.h"
#include "scenario/cp1252.h"
#include "scenario/kilometre_posts.h"
#include "scenario/sheet_pages.h"
#include "scenario/sheet_row.h"
#include "scenario/train_records.h"
#include "tools/diagnostics/keyword_suggestion.h"

namespace scenario::tool {

namespace {

// A text of the documents (UTF-8) in a message, which holds Windows-1252
// as the sources do: converted here once, and shown as written.
std::string said(std::string_view utf8) { return utf8_to_cp1252_marked(utf8); }

// Appended piece by piece: g++ 12 warns falsely of "\"" + std::string.
std::string quoted(std::string_view utf8) {
  std::string out = "\"";
  out.append(said(utf8)).append("\"");
  return out;
}

int characters(std::string_view utf8) {
  int n = 0;
  for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

std::string remedy_of(int32_t code) {
  const std::optional<ErrorInfo> info = error_info(code);
  return info ? std::string(info->remedy) : std::string();
}

struct Files {
  const std::string& train;
  const std::string& settings;
};

// The diagnostic placed where the value was written.
void place(Diagnostic& d, const ValueOrigin& origin, const Files& files) {
  d.file = origin.source == ValueSource::kSettings ? files.settings : files.train;
  if (origin.source == ValueSource::kNone || origin.at.line <= 0) return;
  d.line = origin.at.line;
  d.column = origin.at.column;
  d.length = origin.at.length;
}

// The part of a text made of names that made it too wide: the longest.
const NamePart* longest_part(const CutSource& from) {
  const NamePart* longest = nullptr;
  for (const NamePart& p : from.parts)
    if (!longest || characters(p.name) > characters(longest->name)) longest = &p;
  return longest;
}

Diagnostic cut_warning(const DocumentCut& c, const Files& files) {
  Diagnostic d;
  d.severity = Severity::kWarning;
  switch (c.kind) {
    case CutKind::kText: {
      d.code = error::kDocumentTextCut;
      d.message = c.document + ": " + c.what + " " + quoted(c.value) + " is wider than its column and shows as " +
                  quoted(c.shown);
      const std::string fits = std::to_string(characters(c.shown)) + " characters or fewer";
      if (const NamePart* longest = longest_part(c.from)) {
        // Made of names: the one that made it too wide, or the text itself
        // given in the settings.
        place(d, longest->origin, files);
        for (const NamePart& p : c.from.parts) {
          if (&p == longest || p.origin.at.line <= 0) continue;
          d.related.push_back({files.train, p.origin.at.line, p.origin.at.column,
                               "the text is made of this name too, " + quoted(p.name)});
        }
        d.remedy = "shorten " + quoted(longest->name) + " in the train source, or give the text in the settings: ";
        d.remedy += c.from.slowdown > 0
                        ? "\"fra le stazioni, " + std::to_string(c.from.slowdown) + ", TEXT\""
                        : std::string("\"linea, TEXT\"");
        d.remedy += " with a TEXT of " + fits;
      } else {
        place(d, c.from.origin, files);
        d.remedy = "shorten it to " + fits;
      }
      break;
    }
    case CutKind::kNumber:
      d.code = error::kDocumentNumberCut;
      d.message = c.document + ": " + c.what + " " + c.value + " lies beyond its column and shows as " + c.shown;
      d.remedy = "write a value the column shows";
      place(d, c.from.origin, files);
      break;
    case CutKind::kRowsLeftOff:
      d.code = error::kSlowdownsLeftOff;
      d.message = c.document + ": " + c.value + " " + c.what + ", but the table holds " + c.shown +
                  "; the rest are left off";
      d.remedy = "give the train no more than " + c.shown + " slowdowns";
      place(d, c.from.origin, files);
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

Diagnostic settings_warning(const std::string& file, int line, int column, int length, int32_t code,
                            std::string message) {
  Diagnostic d;
  d.severity = Severity::kWarning;
  d.code = code;
  d.file = file;
  d.line = line;
  d.column = column;
  d.length = length;
  d.message = "document settings: " + said(message);
  d.remedy = remedy_of(code);
  return d;
}

// The settings that name what the train does not have: a station, a slowdown.
void names_checked(const DocumentSettings& s, const TrainRecords& records, const std::string& file,
                   const DiagnosticSink& found) {
  std::vector<std::string> stations;
  for (const StationRecord& st : records.stations) stations.push_back(st.name);
  for (const RecoverySetting& r : s.recoveries) {
    if (std::find(stations.begin(), stations.end(), r.station) != stations.end()) continue;
    std::string message = "no station of the train is called " + quoted(r.station) + ", so the recovery is on no row";
    if (auto near = suggest_word(r.station, stations)) message += "; did you mean " + quoted(*near) + "?";
    Diagnostic d = settings_warning(file, r.station_at.line, r.station_at.column, r.station_at.length,
                                    error::kSettingsNamesNothing, {});
    d.message = "document settings: " + message;
    found(std::move(d));
  }
  const size_t slowdowns = records.slowdowns.size();
  auto slowdown_named = [&](int number, const FieldPlace& at, const char* what) {
    if (number >= 1 && static_cast<size_t>(number) <= slowdowns) return;
    found(settings_warning(file, at.line, at.column, at.length, error::kSettingsNamesNothing,
                           std::string(what) + " name slowdown " + std::to_string(number) + ", but the train has " +
                               (slowdowns == 1 ? std::string("1 slowdown") : std::to_string(slowdowns) + " slowdowns")));
  };
  for (const PrescriptionSetting& p : s.prescriptions) slowdown_named(p.slowdown, p.at, "the prescriptions");
  for (const StationsSetting& t : s.slowdown_stations) slowdown_named(t.slowdown, t.at, "the stations");
}

// "12.05.15": a time of day with its seconds.
std::string time_with_seconds(int32_t time_of_day) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%s.%02d", clock_text(time_of_day).c_str(), static_cast<int>(time_of_day % 60));
  return buf;
}

// The sheet shows hours and minutes: a time with seconds is told.
void seconds_told(const TrainRecords& records, const std::string& file, const DiagnosticSink& found) {
  for (const StationRecord& s : records.stations) {
    if (s.time_of_day <= 0 || s.time_of_day % 60 == 0) continue;
    std::string shown = clock_text(s.time_of_day);
    if (!s.is_stop()) shown = std::string("(").append(shown).append(")");
    Diagnostic d;
    d.severity = Severity::kWarning;
    d.code = error::kSheetTimeInMinutes;
    place(d, in_train(s.seconds_field), {file, file});
    d.message = "timetable sheet: the time " + time_with_seconds(s.time_of_day) + " of " + quoted(s.name) +
                " shows as " + shown + ": the sheet gives hours and minutes";
    d.remedy = remedy_of(error::kSheetTimeInMinutes);
    found(std::move(d));
  }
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
  const std::vector<std::string_view> sv(lines.begin(), lines.end());
  return settings_top_speed(read_document_settings(sv));
}

std::optional<DriverDocuments> document_check(const DocumentInput& in, const DiagnosticSink& found) {
  const std::vector<std::string> lines = settings_lines(in.settings_bytes);
  const std::vector<std::string_view> sv(lines.begin(), lines.end());
  std::vector<SettingsProblem> problems;
  const DocumentSettings settings = read_document_settings(sv, &problems);
  const std::vector<std::string> keys(settings_keys().begin(), settings_keys().end());
  for (const SettingsProblem& p : problems) {
    Diagnostic d = settings_warning(in.settings_file, p.line, p.column, p.length, p.code, p.message);
    if (!p.unknown_key.empty()) {
      if (auto near = suggest_word(p.unknown_key, keys)) d.message += "; did you mean " + quoted(*near) + "?";
    }
    found(std::move(d));
  }
  if (!in.records) return std::nullopt;
  DocumentSources sources{in.route, in.train, train_records(*in.records, in.train_bytes), {}};
  if (in.model && in.model->grid_sized() && has_kilometre_reference(in.model->table)) {
    sources.posts = kilometre_stretches(in.model->table, stretch_metres(in.model->grid_end));
  }
  names_checked(settings, sources.records, in.settings_file, found);
  seconds_told(sources.records, in.train_file, found);
  DriverDocuments documents = driver_documents(sources, settings);
  const Files files{in.train_file, in.settings_file};
  for (const DocumentCut& c : one_per_text(documents.cuts)) found(cut_warning(c, files));
  return documents;
}

}  // namespace scenario::tool
