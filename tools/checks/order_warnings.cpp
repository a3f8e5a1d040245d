#include "tools/checks/order_warnings.h"

#include <algorithm>

#include "compiler/arith.h"
#include "compiler/error_codes.h"
#include "compiler/field_reader.h"
#include "compiler/keywords.h"
#include "tools/checks/general_header_fix.h"
#include "tools/diagnostics/warning_policy.h"

namespace scenario::tool {

namespace {

namespace kw = keywords;

std::string line_text(int line) { return "line " + std::to_string(line); }

int32_t as_long(int64_t v) { return static_cast<int32_t>(v); }

// A montagna written end before start marks no cell.
void montagna_ends(const std::string& file, const ReadRecord& r, const DiagnosticSink& out) {
  const int64_t inizio = r.number("inizio"), fine = r.number("fine");
  if (fine >= inizio) return;
  Diagnostic d = field_warning(error::kMontagnaReversed, file, r.field("fine"),
                               "the montagna section ends at " + metres_text(fine) + ", before its start at " +
                                   metres_text(inizio) + ": a section written end before start marks no cell",
                               "write the start first and the end second");
  d.metres = as_long(inizio);
  out(std::move(d));
}

void lost_keyword(const std::string& file, const SourceWalk& walk, const DiagnosticSink& out) {
  if (!walk.lost_keyword) return;
  out(field_warning(error::kLostKeyword, file, *walk.lost_keyword,
                    "\"" + walk.lost_keyword->text +
                        "\" is the file's last field, and the last field of a text is never read: its record is lost",
                    "end the file with a line after it, such as \"[fine]\""));
}

}  // namespace

// A record whose cell is not after the cells already laid cannot begin there.
void RunOrder::record(const std::string& file, const ReadRecord& r, const DiagnosticSink& found) {
  if (!r.is(format_)) return;
  const int64_t p = r.number("posizione");
  order_.add(p, r, found);
  const int64_t n = stretch_cell(as_long(p));
  if (n <= 0) return;  // lays nothing
  if (reach_ && n <= *reach_) {
    const int64_t earlier = reached_position_;
    const std::string message =
        n == *reach_ && p >= earlier
            ? what_ + " at " + metres_text(p) + " falls in the same 50 m cell (" + std::to_string(n) +
                  ") as the one at " + metres_text(earlier) + " (" + line_text(reached_line_) +
                  "): the earlier one keeps the cell and this one begins a cell later"
            : what_ + " at " + metres_text(p) + " comes after one at " + metres_text(earlier) + " (" +
                  line_text(reached_line_) + "): they are laid in file order, so this one cannot begin before the " +
                  "cells already laid and does not begin at " + metres_text(p);
    Diagnostic d =
        field_warning(error::kRunOutOfOrder, file, r.field("posizione"), message,
                      "put them in rising order of position, at least 50 m apart");
    d.metres = as_long(p);
    d.cell = n;
    order_.warn(std::move(d), p < earlier, found);
    return;
  }
  reach_ = n;
  reached_position_ = p;
  reached_line_ = r.keyword.line;
}

LineOrderWarnings::LineOrderWarnings(const std::string& file, std::string_view bytes, const DiagnosticSink& found)
    : file_(file), bytes_(bytes), found_(found), gradients_(formats::line_record(kw::kGradient), "the gradient", "gradients") {}

void LineOrderWarnings::record(const ReadRecord& r) {
  gradients_.record(file_, r, found_);
  if (r.is(formats::line_record(kw::kCurve))) {
    const int64_t start = r.number("inizio"), end = start + r.number("lunghezza");
    if (plan_reach_ && start < *plan_reach_) {
      const int64_t reach = *plan_reach_;
      const std::string laid = "the plan is laid in file order and already reaches " + metres_text(reach) +
                               " (the curve at " + line_text(plan_line_) + ")";
      Diagnostic d =
          field_warning(error::kCurveOverlap, file_, r.field("inizio"),
                        end <= reach ? "the curve from " + metres_text(start) + " to " + metres_text(end) +
                                           " lies within the plan laid before it: " + laid + ", so it turns nothing"
                                     : "the curve from " + metres_text(start) + " overlaps the one before it: " + laid +
                                           ", so it turns only from metre " + std::to_string(reach + 1),
                        "put the curves in rising order of position, without overlap");
      d.metres = as_long(start);
      found_(std::move(d));
    }
    if (!plan_reach_ || end > *plan_reach_) {
      plan_reach_ = end;
      plan_line_ = r.keyword.line;
    }
  }
  if (r.is(formats::line_record(kw::kMontagna))) montagna_ends(file_, r, found_);
}

void LineOrderWarnings::end(const SourceWalk& walk) {
  gradients_.end(file_, bytes_, found_);
  lost_keyword(file_, walk, found_);
}

TrainOrderWarnings::TrainOrderWarnings(const std::string& file, std::string_view bytes, std::map<int64_t, int> signals,
                                       const DiagnosticSink& found)
    : file_(file),
      found_(found),
      speeds_(formats::train_record(kw::kSpeed), "the speed limit", "speed limits"),
      adhesion_(formats::train_record(kw::kAdhesion), "the adhesion", "adhesion records"),
      bytes_(bytes),
      signals_(std::move(signals)) {}

void RisingOrder::warn(Diagnostic d, bool sorts, const DiagnosticSink& found) {
  if (too_many_)
    found(std::move(d));
  else
    waiting_.emplace_back(std::move(d), sorts);
}

void RisingOrder::add(int64_t position, const ReadRecord& r, const DiagnosticSink& found) {
  if (too_many_) return;
  if (records_.size() == kMostSorted) {
    too_many_ = true;
    records_ = {};
    for (auto& w : waiting_) found(std::move(w.first));
    waiting_ = {};
    return;
  }
  const Field& last = r.fields.empty() ? r.keyword : r.fields.back();
  bool one_line = r.keyword.line > 0 && r.keyword.column > 0;
  for (const Field& f : r.fields) one_line = one_line && f.line == r.keyword.line;
  records_.push_back({position, one_line ? r.keyword.line : 0, r.keyword.column,
                      int64_t{last.column} + static_cast<int64_t>(last.text.size())});
}

std::optional<Fix> RisingOrder::sort(const std::string& file, std::string_view bytes) const {
  if (too_many_) return std::nullopt;
  // The lines of the records, found in one pass over the text: a record
  // stands alone on its line when nothing but spaces come before its
  // keyword and nothing but spaces and commas after its last field.
  std::map<int, std::string_view> lines;
  for (const Place& p : records_) {
    if (p.line == 0) return std::nullopt;
    lines.emplace(p.line, std::string_view());
  }
  int line = 1;
  size_t begin = 0;
  for (auto it = lines.begin(); it != lines.end() && begin <= bytes.size();) {
    const TextLine l = line_at(bytes, begin);
    if (line == it->first) (it++)->second = bytes.substr(l.begin, l.end - l.begin);
    if (!l.ended) break;
    begin = l.next;
    ++line;
  }
  for (const Place& p : records_) {
    const std::string_view text = lines[p.line];
    const auto before = static_cast<size_t>(p.first - 1), after = static_cast<size_t>(p.after - 1);
    if (before > text.size() || after > text.size()) return std::nullopt;
    if (text.substr(0, before).find_first_not_of(' ') != std::string_view::npos) return std::nullopt;
    if (text.substr(after).find_first_not_of(" ,\t") != std::string_view::npos) return std::nullopt;
  }
  std::vector<Place> sorted = records_;
  std::stable_sort(sorted.begin(), sorted.end(), [](const Place& a, const Place& b) { return a.position < b.position; });
  Fix fix{
      "put the " + std::to_string(records_.size()) + " " + what_ + " in rising order of position", {}, FixKind::kSort};
  for (size_t i = 0; i < records_.size(); ++i) {
    if (records_[i].line == sorted[i].line) continue;
    fix.edits.push_back(TextEdit{file, records_[i].line, 1, static_cast<int>(lines[records_[i].line].size()),
                                 std::string(lines[sorted[i].line])});
  }
  if (fix.edits.empty()) return std::nullopt;
  return fix;
}

void RisingOrder::end(const std::string& file, std::string_view bytes, const DiagnosticSink& found) {
  const bool wanted = std::any_of(waiting_.begin(), waiting_.end(), [](const auto& w) { return w.second; });
  const std::optional<Fix> fix = wanted ? sort(file, bytes) : std::nullopt;
  for (auto& [d, sorts] : waiting_) {
    if (sorts && fix) d.fixes.push_back(*fix);
    found(std::move(d));
  }
  waiting_.clear();
  records_ = {};
}

void TrainOrderWarnings::record(const ReadRecord& r) {
  speeds_.record(file_, r, found_);
  adhesion_.record(file_, r, found_);
  if (r.is(formats::train_record(kw::kStation))) {
    const int64_t p = r.number("posizione");
    if (station_position_ && p <= *station_position_) {
      Diagnostic d = field_warning(error::kStationsOutOfOrder, file_, r.field("posizione"),
                                   "stations come in rising order of position: the station at " + metres_text(p) +
                                       " comes after one at " + metres_text(*station_position_) + " (" +
                                       line_text(station_line_) + ")",
                                   "put the stations in rising order of position");
      d.metres = as_long(p);
      stations_.warn(std::move(d), p < *station_position_, found_);
    }
    station_position_ = p;
    station_line_ = r.keyword.line;
    stations_.add(p, r, found_);
  }
  // A signal takes the object cell round(p / 50 + 1), a code reduction the
  // cell round(p / 50): written at the same metre they never share a cell.
  if (r.is(formats::train_record(kw::kCodeReduction))) {
    const int64_t p = r.number("posizione");
    const auto s = signals_.find(p);
    if (p < 0 || s == signals_.end()) return;
    const int64_t signal_cell = object_cell(as_long(p)), code_cell = stretch_cell(as_long(p));
    if (signal_cell == code_cell) return;
    const std::string at = std::to_string(p);
    Diagnostic d = field_warning(
        error::kCodeBesideSignal, file_, r.field("posizione"),
        "the code reduction at " + metres_text(p) + " falls in cell " + std::to_string(code_cell) +
            ", the signal at the same metre (" + line_text(s->second) + ") in cell " + std::to_string(signal_cell) +
            ": a code point takes the cell of its position (" + at + " / 50), a signal the cell above it (" + at +
            " / 50 + 1)",
        "nothing to change if the code should change just before the signal: the two can never share a cell");
    d.metres = as_long(p);
    d.cell = code_cell;
    found_(std::move(d));
  }
}

void TrainOrderWarnings::end(const SourceWalk& walk) {
  speeds_.end(file_, bytes_, found_);
  adhesion_.end(file_, bytes_, found_);
  stations_.end(file_, bytes_, found_);
  const std::string allow = " (--allow " + std::to_string(error::kEmptyTrainSource) + " compiles the empty run)";
  if (!walk.general_found) {
    Diagnostic d = coded_warning(error::kEmptyTrainSource);
    d.file = file_;
    d.message =
        "the train source has no \"[generale]\" header: everything before that header is skipped, so none of its "
        "records is read and the compile succeeds with an empty run";
    d.remedy = "put a line \"[generale]\" above the train records" + allow;
    if (std::optional<Fix> fix = general_header_fix(file_, bytes_, SourceKind::kTrain))
      d.fixes.push_back(std::move(*fix));
    found_(std::move(d));
    return;
  }
  if (!walk.record_opened) {
    Diagnostic d = coded_warning(error::kEmptyTrainSource);
    d.file = file_;
    d.message = "the train source has no record after \"[generale]\": the compile succeeds with an empty run";
    d.remedy = "write the train's records below \"[generale]\"" + allow;
    found_(std::move(d));
  }
  lost_keyword(file_, walk, found_);
}

std::map<int64_t, int> signal_lines(std::string_view train_bytes, std::span<const SourceLocation> left_out) {
  std::map<int64_t, int> signals;
  (void)walk_train_records(
      train_bytes,
      [&signals](const ReadRecord& r) {
        if (r.is(formats::train_record(kw::kSignal))) signals.emplace(r.number("posizione"), r.keyword.line);
      },
      left_out);
  return signals;
}

}  // namespace scenario::tool
