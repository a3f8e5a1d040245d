#include "tools/order_warnings.h"

#include <map>

#include "compiler/arith.h"
#include "compiler/keywords.h"

namespace scenario::tool {

namespace {

namespace kw = keywords;

std::string line_text(const ReadRecord& r) { return "line " + std::to_string(r.keyword.line); }

int32_t as_long(int64_t v) { return static_cast<int32_t>(v); }

// Runs are laid in file order from one record's cell to the next: a record
// whose cell is not after the cells already laid cannot begin there.
void run_order(const std::string& file, const SourceRecords& source, const formats::RecordFormat& format,
               const std::string& what, const DiagnosticSink& out) {
  const ReadRecord* reached = nullptr;  // the record whose cell lies furthest on
  int64_t reach = 0;
  for (const ReadRecord& r : source.records) {
    if (!r.is(format)) continue;
    const int64_t p = r.number("posizione");
    const int64_t n = stretch_cell(as_long(p));
    if (n <= 0) continue;  // lays nothing
    if (reached && n <= reach) {
      const int64_t earlier = reached->number("posizione");
      const std::string message =
          n == reach && p >= earlier
              ? what + " at " + metres_text(p) + " falls in the same 50 m cell (" + std::to_string(n) +
                    ") as the one at " + metres_text(earlier) + " (" + line_text(*reached) +
                    "): the earlier one keeps the cell and this one begins a cell later"
              : what + " at " + metres_text(p) + " comes after one at " + metres_text(earlier) + " (" +
                    line_text(*reached) + "): they are laid in file order, so this one cannot begin before the " +
                    "cells already laid and does not begin at " + metres_text(p);
      Diagnostic d = field_warning(file, r.field("posizione"), message,
                                   "put them in rising order of position, at least 50 m apart");
      d.metres = as_long(p);
      d.cell = n;
      out(std::move(d));
      continue;
    }
    reached = &r;
    reach = n;
  }
}

void curve_overlaps(const std::string& file, const SourceRecords& source, const DiagnosticSink& out) {
  const ReadRecord* reached = nullptr;  // the curve that laid the plan furthest
  int64_t reach = 0;
  for (const ReadRecord& r : source.records) {
    if (!r.is(formats::line_record(kw::kCurve))) continue;
    const int64_t start = r.number("inizio"), end = start + r.number("lunghezza");
    if (reached && start < reach) {
      const std::string laid = "the plan is laid in file order and already reaches " + metres_text(reach) +
                               " (the curve at " + line_text(*reached) + ")";
      Diagnostic d =
          field_warning(file, r.field("inizio"),
                        end <= reach ? "the curve from " + metres_text(start) + " to " + metres_text(end) +
                                           " lies within the plan laid before it: " + laid + ", so it turns nothing"
                                     : "the curve from " + metres_text(start) + " overlaps the one before it: " + laid +
                                           ", so it turns only from metre " + std::to_string(reach + 1),
                        "put the curves in rising order of position, without overlap");
      d.metres = as_long(start);
      out(std::move(d));
    }
    if (!reached || end > reach) {
      reached = &r;
      reach = end;
    }
  }
}

void montagna_ends(const std::string& file, const SourceRecords& source, const DiagnosticSink& out) {
  for (const ReadRecord& r : source.records) {
    if (!r.is(formats::line_record(kw::kMontagna))) continue;
    const int64_t inizio = r.number("inizio"), fine = r.number("fine");
    if (fine >= inizio) continue;
    Diagnostic d = field_warning(file, r.field("fine"),
                                 "the montagna section ends at " + metres_text(fine) + ", before its start at " +
                                     metres_text(inizio) + ": a section written end before start marks no cell",
                                 "write the start first and the end second");
    d.metres = as_long(inizio);
    out(std::move(d));
  }
}

void station_order(const std::string& file, const SourceRecords& source, const DiagnosticSink& out) {
  const ReadRecord* previous = nullptr;
  for (const ReadRecord& r : source.records) {
    if (!r.is(formats::train_record(kw::kStation))) continue;
    const int64_t p = r.number("posizione");
    if (previous && p <= previous->number("posizione")) {
      Diagnostic d = field_warning(file, r.field("posizione"),
                                   "stations come in rising order of position: the station at " + metres_text(p) +
                                       " comes after one at " + metres_text(previous->number("posizione")) + " (" +
                                       line_text(*previous) + ")",
                                   "put the stations in rising order of position");
      d.metres = as_long(p);
      out(std::move(d));
    }
    previous = &r;
  }
}

// A signal takes the object cell round(p / 50 + 1), a code reduction the
// cell round(p / 50): written at the same metre they never share a cell.
void signal_and_code_cells(const std::string& file, const SourceRecords& source, const DiagnosticSink& out) {
  std::map<int64_t, const ReadRecord*> signals;
  for (const ReadRecord& r : source.records)
    if (r.is(formats::train_record(kw::kSignal))) signals.emplace(r.number("posizione"), &r);
  for (const ReadRecord& r : source.records) {
    if (!r.is(formats::train_record(kw::kCodeReduction))) continue;
    const int64_t p = r.number("posizione");
    const auto s = signals.find(p);
    if (p < 0 || s == signals.end()) continue;
    const int64_t signal_cell = object_cell(as_long(p)), code_cell = stretch_cell(as_long(p));
    if (signal_cell == code_cell) continue;
    const std::string at = std::to_string(p);
    Diagnostic d = field_warning(
        file, r.field("posizione"),
        "the code reduction at " + metres_text(p) + " falls in cell " + std::to_string(code_cell) +
            ", the signal at the same metre (" + line_text(*s->second) + ") in cell " + std::to_string(signal_cell) +
            ": a code point takes the cell of its position (" + at + " / 50), a signal the cell above it (" + at +
            " / 50 + 1)",
        "nothing to change if the code should change just before the signal: the two can never share a cell");
    d.metres = as_long(p);
    d.cell = code_cell;
    out(std::move(d));
  }
}

void lost_keyword(const std::string& file, const SourceRecords& source, const DiagnosticSink& out) {
  if (!source.lost_keyword) return;
  out(field_warning(file, *source.lost_keyword,
                              "\"" + source.lost_keyword->text +
                                  "\" is the file's last field, and the last field of a text is never read: its "
                                  "record is lost",
                              "end the file with a line after it, such as \"[fine]\""));
}

}  // namespace

void line_order_warnings(const std::string& file, const SourceRecords& source, const DiagnosticSink& out) {
  run_order(file, source, formats::line_record(kw::kGradient), "the gradient", out);
  curve_overlaps(file, source, out);
  montagna_ends(file, source, out);
  lost_keyword(file, source, out);
}

void train_order_warnings(const std::string& file, const SourceRecords& source, const DiagnosticSink& out) {
  if (!source.general_found) {
    Diagnostic d;
    d.severity = Severity::kWarning;
    d.file = file;
    d.message =
        "the train source has no \"[generale]\" header: everything before that header is skipped, so none of its "
        "records is read and the compile succeeds with an empty run";
    d.remedy = "put a line \"[generale]\" above the train records";
    out(std::move(d));
    return;
  }
  run_order(file, source, formats::train_record(kw::kSpeed), "the speed limit", out);
  run_order(file, source, formats::train_record(kw::kAdhesion), "the adhesion", out);
  station_order(file, source, out);
  signal_and_code_cells(file, source, out);
  lost_keyword(file, source, out);
}

}  // namespace scenario::tool
