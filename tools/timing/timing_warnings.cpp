/*
 * Turns the timed run of a compiled route into warnings for the timetable sections the train
 * cannot keep. timing_warnings times the run with the given parameters and looks at each section
 * the timing marks impossible. For each one it writes a message naming both stations, the
 * distance, the scheduled and fastest times and the parameters behind the fastest run, and a
 * remedy taken from the section's margin. place_at_time then sets the warning's line, column and
 * length from the later station's source record before the sink receives it.
 */
#include "tools/timing/timing_warnings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "compiler/error_codes.h"
#include "compiler/keywords.h"
#include "compiler/source_formats.h"
#include "tools/timing/running_times.h"

namespace scenario::tool {

namespace {

// Where the record of scenario record k was read and, of it, the hours of
// the station's time: the warning stands there.
void place_at_time(Diagnostic& d, const RouteModel& model, const RecordReads& records, int32_t k) {
  // provenance.table maps a scenario record number to the index of the source record it came from.
  // A negative or out-of-range index leaves the diagnostic's place as it was.
  const int32_t read = model.provenance.table[static_cast<size_t>(k)];
  if (read < 0 || static_cast<size_t>(read) >= records.size()) return;
  const RecordRead& rec = records[static_cast<size_t>(read)];
  d.line = rec.at.line;
  d.column = rec.at.column;
  d.length = static_cast<int>(rec.keyword.size());
  // The station format's field list gives the position of the field named "ore". When the record
  // holds that field, the place narrows from the keyword to that field.
  const auto fields = formats::train_record(keywords::kStation).fields;
  for (size_t i = 0; i < fields.size() && i < rec.fields.size(); ++i) {
    if (fields[i].name != "ore") continue;
    d.line = rec.fields[i].line;
    d.column = rec.fields[i].column;
    d.length = rec.fields[i].length;
  }
}

// A rate as an author writes it: 0.5, not 0.500000.
std::string rate_text(double v) {
  char out[32];
  std::snprintf(out, sizeof out, "%g", v);
  return out;
}

}  // namespace

std::string duration_text(double seconds) {
  // Worked example: 125.4 rounds to 125, so s is "5", padded to "05" because there are whole
  // minutes, giving "2 min 05 s". A value of 42 stays "42 s" with no padding.
  const auto whole = static_cast<long long>(std::llround(std::abs(seconds)));
  std::string s = std::to_string(whole % 60);
  if (s.size() < 2 && whole >= 60) s.insert(s.begin(), '0');
  // The minus sign appears only when the rounded value is not zero, so -0.4 gives "0 s" rather
  // than "-0 s".
  std::string out = seconds < 0 && whole > 0 ? "-" : "";
  if (whole >= 60) out += std::to_string(whole / 60) + " min ";
  return out + s + " s";
}

void timing_warnings(const RouteModel& model, const RecordReads& records, const std::string& train_file,
                     const TimingParameters& p, const DiagnosticSink& found) {
  // Without a sized grid there is nothing to time, and no warning is given.
  if (!model.grid_sized()) return;
  const Timing t = time_the_run(model, p);
  for (const TimedSection& s : t.sections) {
    if (!s.impossible()) continue;
    Diagnostic d;
    d.severity = Severity::kWarning;
    d.code = error::kTimetableTooFast;
    d.file = train_file;
    d.metres = static_cast<int32_t>(s.to.metres);
    d.message = "\"" + s.to.name + "\" is " + std::to_string(s.to.metres - s.from.metres) + " m after \"" +
                s.from.name + "\", and the timetable gives the train " + duration_text(s.scheduled) +
                " to run there; the fastest run needs " + duration_text(s.minimum) + " (" +
                std::to_string(*t.parameters.max_speed) + " km/h at most, " + "accelerating at " +
                rate_text(p.accel) + " m/s2, braking at " + rate_text(p.decel) +
                " m/s2" + (s.from.stops && s.from.metres > t.run.from ? ", " + duration_text(p.dwell) + " of dwell" : "") +
                ")";
    // The margin is negated to give the time the later station lacks. The remedy names both ways
    // out: a later time at the later station, or an earlier time at the one before it.
    d.remedy = "give \"" + s.to.name + "\" a time " + duration_text(-s.margin()) +
               " later or more, or \"" + s.from.name + "\" an earlier one; scenario timing shows every margin";
    // The metres set above are kept. place_at_time changes only line, column and length, and only
    // when the record index is in range.
    place_at_time(d, model, records, s.to.record);
    found(std::move(d));
  }
}

}  // namespace scenario::tool
