/*
 * Turns a ReportInput into the ordered JSON that a report page draws. report_data gathers the plot
 * of the whole grid, then writes the title and files, kilometre posts and the plan rounded to a
 * tenth of a metre. It goes on with the strips, a table of cell kinds, one object per non-empty
 * grid cell, slowdowns assembled from their cells, the stations and timetable from the scenario
 * table, then diagnostics, checks, notes and counts. When sources with records and provenance are
 * given, objects and stations refer by index to a records array. That array holds each cited
 * source record once, with its written field texts and its format keyword, and each format's
 * description is written once under formats. Without sources, record references are null and
 * slowdown cells are paired by their order along the grid.
 */
#include "tools/view/report_data.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "compiler/arith.h"
#include "compiler/cell_values.h"
#include "compiler/field_reader.h"
#include "compiler/keywords.h"
#include "compiler/source_formats.h"
#include "compiler/station_kinds.h"
#include "output/field_meanings.h"
#include "tools/view/plot_data.h"
#include "scenario/kilometre_posts.h"
#include "tools/diagnostics/diagnostic_json.h"

namespace scenario::tool {

namespace {

using json = nlohmann::ordered_json;

// The lane of the line view each kind of object is drawn in.
std::string_view lane_of(uint8_t kind) {
  switch (kind) {
    case cell_kind::kSignal:
      return "signals";
    case cell_kind::kSlowdownEnd:
    case cell_kind::kSlowdownStart:
    case cell_kind::kWarningBoard:
    case cell_kind::kWarningMarker:
      return "slowdowns";
    case cell_kind::kSpeedBoards:
      return "boards";
    case cell_kind::kSignBoard:
      return "signs";
    case cell_kind::kStationStop:
      return "stations";
    case cell_kind::kMontagnaMarker:
      return "montagna";
    case cell_kind::kCodeChange:
    case cell_kind::kCodeRemoval:
      return "codes";
    // Any kind not listed here is drawn in the "other" lane.
    default:
      return "other";
  }
}

// Where each line of a text starts; a line ends at CR LF, LF or a bare CR,
// as the field reader counts lines.
std::vector<size_t> line_starts(std::string_view text) {
  // starts[k] is the byte offset where line k+1 begins. The loop adds the next start after each
  // line that ended with a break and stops at the first line that did not.
  std::vector<size_t> starts{0};
  for (TextLine l = line_at(text, 0); l.ended; l = line_at(text, l.next)) starts.push_back(l.next);
  return starts;
}

// The bytes of a field at its place, or nothing when the place lies outside
// the text.
std::string_view field_text(std::string_view text, const std::vector<size_t>& starts, const FieldPlace& f) {
  if (f.line < 1 || f.column < 1 || static_cast<size_t>(f.line) > starts.size()) return {};
  const size_t at = starts[static_cast<size_t>(f.line - 1)] + static_cast<size_t>(f.column - 1);
  // An offset equal to the text's size still passes and yields an empty view. A length running
  // past the end is cut to what remains, and a negative length counts as zero.
  if (at > text.size()) return {};
  return text.substr(at, std::min<size_t>(static_cast<size_t>(std::max(f.length, 0)), text.size() - at));
}

// The record format a keyword field opens in a source: the first row it
// matches, as the readers try them (the general section's rows first in the
// line source).
const formats::RecordFormat* format_of(SourceKind file, std::string_view keyword) {
  const formats::RecordFormat* found = nullptr;
  auto first = [&](std::span<const formats::RecordFormat> table) {
    keywords::for_each_match(table, keyword, [&](size_t i) {
      found = &table[i];
      return false;
    });
  };
  // In the line source the general rows are tried first. The line rows are searched only when no
  // general row matched.
  if (file == SourceKind::kLine) {
    first(formats::general_records());
    if (!found) first(formats::line_records());
  } else {
    first(formats::train_records());
  }
  return found;
}

std::string shown(std::string_view cp1252) { return shown_text(cp1252); }

std::string time_text(int64_t seconds) {
  // Negative times are written as plain seconds. Other times become hours:minutes:seconds, so 3725
  // gives "01:02:05". Hours above 99 widen their field.
  if (seconds < 0) return std::to_string(seconds) + " s";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return buf;
}

json runs_json(const std::vector<Run>& runs) {
  json out = json::array();
  for (const Run& r : runs) out.push_back(json::array({r.from, r.to, r.value}));
  return out;
}

// The speed limit that holds at a position.
std::optional<int> speed_at(const std::vector<Run>& speed, int64_t x) {
  // Runs are taken as from inclusive and to exclusive, so a position on a boundary takes the later
  // run's value. A position no run covers gives nothing.
  for (const Run& r : speed)
    if (x >= r.from && x < r.to) return r.value;
  return std::nullopt;
}

// The short label of an object, drawn beside its mark.
std::string label_of(const TrackCell& c, const ScenarioTable* table, int signal_number) {
  switch (c.kind) {
    case cell_kind::kSignal:
      // signal_number counts the signals met so far in cell order, so the first signal is S1.
      return "S" + std::to_string(signal_number);
    case cell_kind::kSlowdownStart:
      return std::to_string(c.value1) + "\xE2\x96\xB8";  // the speed, then a small right-pointing triangle
    case cell_kind::kSlowdownEnd:
      return "\xE2\x97\x82" + std::to_string(c.value1);
    case cell_kind::kWarningBoard:
      return "W" + std::to_string(c.value1);
    case cell_kind::kWarningMarker:
      return "m" + std::to_string(c.value1);
    case cell_kind::kSpeedBoards: {
      const BoardSpeeds a = board_speeds(c.value1);  // rank A
      return std::to_string(a.left) + "/" + std::to_string(a.right);
    }
    case cell_kind::kSignBoard:
      if (table && c.value1 >= 0 && c.value1 < kScenarioRecords) {
        std::string t = shown((*table)[static_cast<size_t>(c.value1)].text);
        // A text over 12 bytes keeps its first 11 bytes plus a mark that it was cut. Bytes, not
        // characters, are counted.
        if (t.size() > 12) t = t.substr(0, 11) + "\xE2\x80\xA6";
        // A cut may fall inside a UTF-8 sequence; the JSON writer replaces
        // what is left of it.
        return t;
      }
      return "board";
    case cell_kind::kCodeChange:
      return "c" + std::to_string(c.value1);
    case cell_kind::kCodeRemoval:
      return "c\xE2\x80\x93";
    case cell_kind::kStationStop:
      return "stop";
    case cell_kind::kMontagnaMarker:
      return "M" + std::to_string(c.value1);
    default:
      // Any other kind shows its number.
      return std::to_string(c.kind);
  }
}

json cell_kinds_json() {
  json out = json::object();
  constexpr uint8_t kinds[] = {cell_kind::kSignal,       cell_kind::kSlowdownEnd,    cell_kind::kSlowdownStart,
                               cell_kind::kWarningBoard, cell_kind::kWarningMarker,  cell_kind::kSpeedBoards,
                               cell_kind::kStationStop,  cell_kind::kMontagnaMarker, cell_kind::kCodeChange,
                               cell_kind::kCodeRemoval,  cell_kind::kSignBoard};
  for (uint8_t k : kinds) {
    // Only the kind is set. cell_fields is asked for the names and meanings of that kind's values,
    // and the values themselves are not used.
    TrackCell c;
    c.kind = k;
    json values = json::array();
    for (const NamedField& f : cell_fields(c)) values.push_back(json::array({f.name, f.meaning}));
    // The key is the kind number as text, since JSON object keys are strings.
    out[std::to_string(k)] = {{"name", cell_kind_name(k)}, {"lane", lane_of(k)}, {"values", values}};
  }
  return out;
}

json format_json(const formats::RecordFormat& f) {
  json fields = json::array();
  for (const formats::FieldFormat& x : f.fields)
    fields.push_back({{"name", x.name}, {"unit", x.unit}, {"meaning", x.meaning}, {"expects", formats::expects(x)}});
  return {{"keyword", f.keyword.written}, {"meaning", f.meaning}, {"fields", fields}};
}

json diagnostic_json(const Diagnostic& d) {
  // to_json gives the common fields. The report adds the remedy, the place along the line, whether
  // the diagnostic stops the compile, and the related notes; metres and cell are null when the
  // diagnostic has none.
  json j = to_json(d);
  j["remedy"] = d.remedy;
  j["metres"] = d.metres ? json(*d.metres) : json(nullptr);
  j["cell"] = d.cell ? json(*d.cell) : json(nullptr);
  j["stops_compile"] = d.stops_compile;
  json related = json::array();
  for (const RelatedNote& n : d.related)
    related.push_back({{"file", n.file}, {"line", n.line}, {"message", n.message}});
  j["related"] = related;
  return j;
}

// The fastest run on the speed strip, and each section of the timetable as
// the time-distance graph draws it: its scheduled ends, and the fastest run
// from the departure.
json timing_json(const Timing& t) {
  // Speeds and times are rounded to a tenth, so 12.345 becomes 12.3.
  const auto tenths = [](double v) { return std::round(v * 10.0) / 10.0; };
  json run = json::array();
  for (const auto& [metres, kmh] : t.run_samples()) run.push_back({metres, tenths(kmh)});
  json sections = json::array();
  for (const TimedSection& s : t.sections) {
    // The departure is the arrival time minus the scheduled seconds, so an arrival at 3600 with 90
    // s scheduled gives 3510.
    const double departure = static_cast<double>(s.to.time) - s.scheduled;
    // Each section's line follows the fastest run's clock, shifted so that it reads the departure
    // time at the section's first metre.
    const double start = t.run.time_at(s.from.metres);
    json line = json::array();
    // Sampled every kSampleMetres, with the last step clamped to the section's end so the end is
    // always sampled and the loop stops. With a step of 100, a section from 0 to 250 gives 0, 100,
    // 200 and 250.
    for (int64_t m = s.from.metres;; m = std::min(m + kSampleMetres, s.to.metres)) {
      line.push_back({m, tenths(departure + t.run.time_at(m) - start)});
      if (m == s.to.metres) break;
    }
    sections.push_back({{"from", shown(s.from.name)},
                        {"to", shown(s.to.name)},
                        {"from_m", s.from.metres},
                        {"to_m", s.to.metres},
                        {"departure", departure},
                        {"arrival", s.to.time},
                        {"scheduled_s", s.scheduled},
                        {"minimum_s", tenths(s.minimum)},
                        {"margin_s", tenths(s.margin())},
                        {"impossible", s.impossible()},
                        {"line", line}});
  }
  return {{"run", run}, {"sections", sections}};
}

}  // namespace

json report_data(const ReportInput& in) {
  const TrackGrid& grid = *in.grid;
  // No stretch is passed, so the plot covers the whole grid.
  const PlotData plot = gather_plot(grid, in.table, in.profile);
  const ReportSources* src = in.sources ? &*in.sources : nullptr;
  // Record references need both the records and the provenance. Sources that lack either show no
  // records.
  const bool with_records = src && src->records && src->provenance;

  json d = json::object();
  d["version"] = kReportDataVersion;
  std::string route, train;
  if (in.table) {
    route = shown((*in.table)[record::kRoute].text);
    train = shown((*in.table)[record::kSignals].text);
  }
  // With neither name, the title is "scenario". With only one missing, the other still stands
  // beside ", train ".
  d["title"] = route.empty() && train.empty() ? std::string("scenario") : route + ", train " + train;
  d["route"] = route;
  d["train"] = train;
  d["length"] = plot.route_length;
  d["extent"] = plot.extent;
  d["cell"] = kCellMetres;
  d["from"] = src ? "sources" : "compiled";
  d["files"] = in.files;
  d["source_links"] = json::object();
  for (const auto& [name, target] : in.source_links) d["source_links"][name] = target;

  // Kilometre posts.
  const ScenarioTable empty_table{};
  // Without a table, the kilometre stretches are derived from a default-constructed table.
  const ScenarioTable& table = in.table ? *in.table : empty_table;
  const std::vector<KilometreStretch> stretches = kilometre_stretches(table, plot.extent);
  json km = json::array();
  for (const KilometreStretch& s : stretches)
    km.push_back({{"from", s.from}, {"to", s.to}, {"reading_at_zero", s.reading_at_zero}, {"direction", s.direction}});
  d["kilometres"] = {{"reference", has_kilometre_reference(table)}, {"stretches", km}};

  // The plan, to a tenth of a metre.
  json points = json::array();
  for (size_t i = 0; i < plot.plan.size(); ++i)
    points.push_back(json::array({std::round(plot.plan[i].first * 10) / 10, std::round(plot.plan[i].second * 10) / 10,
                                  plot.plan_metres[i]}));
  d["plan"] = {{"points", points}, {"breaks", plot.plan_breaks}};

  // Stretches along the line. Curves come from the plan, as the compile laid
  // it: the same whether the page is of sources or of compiled files.
  json curves = json::array();
  for (const Curve& c : plot.curves)
    curves.push_back(json::array({c.from, c.to, c.right ? "right" : "left", c.curve_class}));
  d["strips"] = {{"gradient", runs_json(plot.gradient)},
                 {"curves", curves},
                 {"speed", runs_json(plot.speed)},
                 {"adhesion", runs_json(plot.adhesion)},
                 {"montagna", runs_json(plot.montagna)}};
  d["cell_kinds"] = cell_kinds_json();

  // Source records: only those an object or a station names, each once.
  json formats_used = json::object();
  json records = json::array();
  // record_slot makes record_ref return the same index each time, so a record named by many cells
  // or stations is written only once.
  std::map<int32_t, size_t> record_slot;  // compile's record number -> index in records
  std::vector<size_t> line_index, train_index;
  if (with_records) {
    line_index = line_starts(src->line_bytes);
    train_index = line_starts(src->train_bytes);
  }
  // Returns null without records, or for a number outside them. Otherwise it returns the record's
  // index in records, adding the record on first use together with its format description under
  // the format keyword.
  auto record_ref = [&](int32_t r) -> json {
    if (!with_records || r < 0 || static_cast<size_t>(r) >= src->records->size()) return nullptr;
    if (auto it = record_slot.find(r); it != record_slot.end()) return it->second;
    const RecordRead& rec = (*src->records)[static_cast<size_t>(r)];
    const bool line = rec.at.file == SourceKind::kLine;
    const formats::RecordFormat* f = format_of(rec.at.file, rec.keyword);
    json format = nullptr;
    if (f) {
      const std::string key(f->keyword.written);
      if (!formats_used.contains(key)) formats_used[key] = format_json(*f);
      format = key;
    }
    json written = json::array();
    for (const FieldPlace& p : rec.fields)
      written.push_back(shown(field_text(line ? src->line_bytes : src->train_bytes, line ? line_index : train_index, p)));
    records.push_back({{"file", line ? src->line_file : src->train_file},
                       {"line", rec.at.line},
                       {"keyword", shown(rec.keyword)},
                       {"format", format},
                       {"written", written}});
    record_slot[r] = records.size() - 1;
    return records.size() - 1;
  };

  // Objects of the grid, in cell order.
  json objects = json::array();
  json signals = json::array();
  int signal_number = 0;
  std::map<int32_t, size_t> stop_cell_of;  // station record -> cell
  struct OpenSlowdown {
    json row;
    bool has_end = false;
  };
  std::vector<OpenSlowdown> slowdowns;
  std::map<int32_t, size_t> slowdown_of_record;
  std::vector<int64_t> pending_markers;
  json pending_board = nullptr;  // a warning board's metre, waiting for its slowdown
  for (size_t i = 0; i < grid.size(); ++i) {
    const TrackCell& c = grid[i];
    if (c.kind == cell_kind::kNothing) continue;
    const auto cell = static_cast<int64_t>(i);
    const int64_t at = object_position(cell, c.kind);
    // The signal is counted before its label is made, so a signal's label number matches its
    // position in signals.
    if (c.kind == cell_kind::kSignal) ++signal_number;
    json values = json::array();
    for (const NamedField& f : cell_fields(c)) values.push_back(std::get<int64_t>(f.value));
    int32_t origin = -1;
    bool by_pass = false;
    // Provenance may cover fewer cells than the grid, and cells beyond it get no origin.
    if (with_records && i < src->provenance->cells.size()) {
      origin = src->provenance->cells[i].record;
      by_pass = src->provenance->cells[i].by_pass;
    }
    json o = {{"kind", c.kind},
              {"cell", cell},
              {"at", at},
              {"label", label_of(c, in.table, signal_number)},
              {"values", values},
              {"record", record_ref(origin)},
              {"by_pass", by_pass}};
    if (c.kind == cell_kind::kSignal) signals.push_back(objects.size());
    // A station record named by two stop cells keeps the later cell.
    if (c.kind == cell_kind::kStationStop) stop_cell_of[c.value1] = i;
    objects.push_back(std::move(o));

    // Slowdowns: the cells of one record belong together; without the
    // sources, a warning board and its markers belong to the next start.
    const bool part = c.kind == cell_kind::kSlowdownStart || c.kind == cell_kind::kSlowdownEnd ||
                      c.kind == cell_kind::kWarningBoard || c.kind == cell_kind::kWarningMarker;
    // Cells marked by_pass still appear as objects but never join a slowdown row.
    if (!part || by_pass) continue;
    OpenSlowdown* s = nullptr;
    // With an origin record, every slowdown cell of that record shares one row. The row is created
    // on the first such cell, with that object's record reference.
    if (origin >= 0) {
      auto it = slowdown_of_record.find(origin);
      if (it == slowdown_of_record.end()) {
        slowdowns.push_back({{{"from", nullptr}, {"to", nullptr}, {"speed", nullptr}, {"warning_board", nullptr},
                              {"markers", json::array()}, {"record", objects.back()["record"]}}});
        it = slowdown_of_record.emplace(origin, slowdowns.size() - 1).first;
      }
      s = &slowdowns[it->second];
    }
    switch (c.kind) {
      case cell_kind::kWarningMarker:
        // Without a record, markers and a warning board wait in the pending slots until the next
        // start without a record claims them.
        if (s)
          s->row["markers"].push_back(at);
        else
          pending_markers.push_back(at);
        break;
      case cell_kind::kWarningBoard:
        if (s)
          s->row["warning_board"] = at;
        else
          pending_board = at;
        break;
      case cell_kind::kSlowdownStart:
        // A start without a record opens a new row that takes the waiting board and markers, then
        // empties the pending slots.
        if (!s) {
          slowdowns.push_back({{{"from", nullptr}, {"to", nullptr}, {"speed", nullptr},
                                {"warning_board", pending_board},
                                {"markers", pending_markers}, {"record", nullptr}}});
          pending_board = nullptr;
          pending_markers.clear();
          s = &slowdowns.back();
        }
        s->row["from"] = at;
        s->row["speed"] = c.value1;
        break;
      case cell_kind::kSlowdownEnd:
        // An end without a record closes the latest row that has a start and no end yet. For
        // starts at 100 and 300 followed by ends at 400 and 500, 400 closes the 300 row and 500
        // closes the 100 row. With no open row, the end gets a row of its own holding only its
        // speed.
        if (!s) {
          for (auto it = slowdowns.rbegin(); it != slowdowns.rend(); ++it)
            if (!it->has_end && !it->row["from"].is_null()) {
              s = &*it;
              break;
            }
          if (!s) {
            slowdowns.push_back({{{"from", nullptr}, {"to", nullptr}, {"speed", c.value1}, {"warning_board", nullptr},
                                  {"markers", json::array()}, {"record", nullptr}}});
            s = &slowdowns.back();
          }
        }
        s->row["to"] = at;
        s->has_end = true;
        break;
      default:
        break;
    }
  }
  json slowdown_rows = json::array();
  // Rows are moved out, and slowdowns is not read again after this.
  for (OpenSlowdown& s : slowdowns) slowdown_rows.push_back(std::move(s.row));

  // Stations from the scenario table, in their order.
  json stations = json::array();
  json timetable = json::array();
  if (in.table) {
    int order = 0;
    // Stations run from record 1 up to the first record whose role is not a station, so the first
    // gap ends the list.
    for (int k = 1; k < record::kFirstSignBoard; ++k) {
      const ScenarioRecord& r = table[static_cast<size_t>(k)];
      if (record_role(k, r) != RecordRole::kStation) break;
      const std::string name = shown(r.text);
      const int64_t kilometre = kilometre_reading(stretches, r.long3);
      const bool passes = station_passes(r.kind);
      json stop = nullptr;
      // stop_cell is the grid cell of the station stop whose value1 names this record, or null
      // when there is none.
      if (auto it = stop_cell_of.find(k); it != stop_cell_of.end()) stop = it->second;
      json source = nullptr;
      if (with_records) source = record_ref(src->provenance->table[static_cast<size_t>(k)]);
      stations.push_back({{"order", ++order},
                          {"record", k},
                          {"name", name},
                          {"kind", r.kind},
                          {"passes", passes},
                          {"position", r.long3},
                          {"kilometre", kilometre},
                          {"zone", json::array({r.long1, r.long2})},
                          {"stop_cell", stop},
                          {"time", r.long4},
                          {"time_text", r.long4 == 0 ? std::string() : time_text(r.long4)},
                          {"source", source}});
      // The speed limit comes from the speed runs at the station's position, and is null where no
      // run covers that position.
      const std::optional<int> limit = speed_at(plot.speed, r.long3);
      timetable.push_back({{"station", name},
                           {"kilometre", kilometre},
                           {"position", r.long3},
                           {"time", r.long4 == 0 ? std::string() : time_text(r.long4).substr(0, 5)},
                           {"passes", passes},
                           {"speed", limit ? json(*limit) : json(nullptr)}});
    }
  }

  json diagnostics = json::array();
  for (const Diagnostic& x : in.diagnostics) diagnostics.push_back(diagnostic_json(x));
  json checks = json::array();
  for (const FileCheck& c : in.checks)
    checks.push_back({{"what", c.what},
                      {"expected", c.expected ? json(*c.expected) : json(nullptr)},
                      {"found", c.found},
                      {"ok", c.ok()},
                      {"note", c.note}});
  std::vector<std::string> notes = in.notes;
  // Plot warnings, such as those about left-out plan points, follow the input's own notes.
  for (const std::string& w : plot.warnings) notes.push_back(w);

  auto count_kind = [&](std::initializer_list<uint8_t> kinds) {
    return std::count_if(grid.begin(), grid.end(), [&](const TrackCell& c) {
      return std::find(kinds.begin(), kinds.end(), c.kind) != kinds.end();
    });
  };
  // report_of_compiled sets no timing, so for compiled files timing is null.
  d["timing"] = in.timing ? timing_json(*in.timing) : json(nullptr);
  const ProblemCount problems = count_problems(in.diagnostics);
  d["formats"] = formats_used;
  d["records"] = records;
  d["objects"] = objects;
  d["stations"] = stations;
  d["slowdowns"] = slowdown_rows;
  d["signals"] = signals;
  d["timetable"] = timetable;
  d["diagnostics"] = diagnostics;
  d["checks"] = checks;
  d["notes"] = notes;
  d["documents"] = in.documents ? json{{"sheet", in.documents->sheet}, {"order", in.documents->order}} : json(nullptr);
  // The station, signal and slowdown counts are sizes of the rows built above. The board and
  // code-point counts come straight from the grid cells.
  d["counts"] = {{"stations", stations.size()},
                 {"signals", signals.size()},
                 {"slowdowns", slowdown_rows.size()},
                 {"speed_boards", count_kind({cell_kind::kSpeedBoards})},
                 {"sign_boards", count_kind({cell_kind::kSignBoard})},
                 {"code_points", count_kind({cell_kind::kCodeChange, cell_kind::kCodeRemoval})},
                 {"curves", curves.size()},
                 {"objects", objects.size()},
                 {"errors", problems.errors},
                 {"warnings", problems.warnings}};
  return d;
}

}  // namespace scenario::tool
