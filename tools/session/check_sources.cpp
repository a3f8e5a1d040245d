#include "tools/session/check_sources.h"

#include <algorithm>
#include <optional>

#include "compiler/compile_context.h"
#include "compiler/error_codes.h"
#include "compiler/error_table.h"
#include "compiler/source_formats.h"
#include "output/memorizza_percorso.h"
#include "tools/diagnostics/diagnostic_bound.h"
#include "output/field_meanings.h"
#include "tools/checks/document_warnings.h"
#include "tools/checks/plausibility.h"
#include "tools/checks/record_warnings.h"
#include "tools/checks/source_lint.h"
#include "tools/checks/unread_records.h"
#include "tools/session/refusal_fixes.h"
#include "tools/timing/timing_warnings.h"

namespace scenario::tool {

namespace {

// Past this many refused records the reading on stops: a text that is no
// source at all would otherwise be compiled once for each of its fields.
constexpr size_t kMostRefusals = 100;

// The compile of the sources in memory, with some records left out.
CompileRequest request_of(const CheckInput& in, const std::vector<SourceLocation>& left_out) {
  CompileRequest r{in.line_bytes, in.train_bytes, in.route, in.train, left_out};
  r.with_profile = in.with_profile;
  return r;
}

ErrorStage stage_of(int32_t code) {
  const std::optional<ErrorInfo> info = error_info(code);
  return info ? info->stage : ErrorStage::kRecord;
}

bool placed_by_pass(int32_t code) { return stage_of(code) == ErrorStage::kCabCodePass; }

// A refusal of one record: reading that record ended the compile's reading
// (or, for a record beyond the grid, its phase).
bool refuses_a_record(const ErrorEvent& e) { return e.where.has_value() && !placed_by_pass(e.code); }

// Without a valid route length there is no grid for anything after it.
bool leaves_no_grid(int32_t code) { return stage_of(code) == ErrorStage::kNoGrid; }

class Namer {
 public:
  Namer(const CheckInput& in, const Compiled& r) : in_(in), r_(r) {}

  const std::string& file_of(SourceKind k) const { return k == SourceKind::kLine ? in_.line_file : in_.train_file; }

  const RecordRead* record(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < r_.records.size() ? &r_.records[static_cast<size_t>(index)]
                                                                         : nullptr;
  }

  std::string place(const RecordRead& rec) const {
    return file_of(rec.at.file) + ":" + std::to_string(rec.at.line);
  }

  // "the warning board marker of the record "rallentamento" at t-.txt:22"
  std::optional<RelatedNote> occupant(int64_t cell) const {
    const auto& cells = r_.model.provenance.cells;
    if (cell < 0 || static_cast<size_t>(cell) >= cells.size()) return std::nullopt;
    const CellOrigin origin = cells[static_cast<size_t>(cell)];
    const RecordRead* rec = record(origin.record);
    const std::string what(cell_kind_name(r_.model.cell(cell).kind));
    RelatedNote n;
    n.message = "cell " + std::to_string(cell) + " already holds the " + what;
    if (origin.by_pass) n.message += " the cab-code placement put there";
    if (rec) {
      n.file = file_of(rec->at.file);
      n.line = rec->at.line;
      n.column = rec->at.column;
      n.message += (origin.by_pass ? " for \"" : " of \"") + rec->keyword + "\" at " + place(*rec);
    }
    return n;
  }

  // What holds cell, or that the cell lies off the track grid: the cells a
  // cab-code change point was tried in.
  RelatedNote holder(int64_t cell) const {
    if (auto n = occupant(cell)) return *n;
    return RelatedNote{{}, 0, 0, "cell " + std::to_string(cell) + " lies off the track grid"};
  }

  // The station before one too close: its name, its record, where its zone
  // ends and the gap to the zone of the refused one (scenario record next).
  std::optional<RelatedNote> station_before(int32_t before) const {
    if (before < 1 || before + 1 >= kScenarioRecords) return std::nullopt;
    const ScenarioRecord& prev = r_.model.table[static_cast<size_t>(before)];
    const ScenarioRecord& next = r_.model.table[static_cast<size_t>(before + 1)];
    const int64_t gap = int64_t{next.long1} - prev.long2;
    RelatedNote n;
    n.message = "the station before, \"" + prev.text + "\"";
    if (const RecordRead* rec = record(r_.model.provenance.table[static_cast<size_t>(before)])) {
      n.file = file_of(rec->at.file);
      n.line = rec->at.line;
      n.column = rec->at.column;
      n.message += " at " + place(*rec);
    }
    n.message += ", has its zone end at " + std::to_string(prev.long2) + " m; this station's zone starts at " +
                 std::to_string(next.long1) + " m, " +
                 (gap >= 0 ? std::to_string(gap) + " m after it" : std::to_string(-gap) + " m before it") +
                 " (at least 350 m after it is needed)";
    return n;
  }

 private:
  const CheckInput& in_;
  const Compiled& r_;
};

// A field that could not be read, named by its row of the field table with
// what was found there, and what to write instead.
void name_the_field(Diagnostic& d, const FieldFailure& failure) {
  const formats::RecordFormat& record = *failure.format;
  if (failure.index < 0 || static_cast<size_t>(failure.index) >= record.fields.size()) return;
  const formats::FieldFormat& field = record.fields[static_cast<size_t>(failure.index)];
  std::string name = "\"";
  name.append(field.name).append("\"");
  const std::string expected = formats::expects(field);
  // A long field shows its start, ended by the code page's own ellipsis
  // (0x85), so that the reason after it stays in the message.
  constexpr size_t kShownBytes = 60;
  std::string found = failure.found.value_or("");
  if (found.size() > kShownBytes) found = found.substr(0, kShownBytes) + "\x85";
  d.message = "the field " + name + " of \"" + std::string(record.keyword.written) + "\" (" +
              (field.unit.empty() ? "" : std::string(field.unit) + ", ") + expected + ") " +
              (failure.found ? "reads \"" + found + "\": " : "is missing: ") + failure.why;
  if (!failure.found) {
    d.remedy = "give the record all its fields: " + formats::field_row(record);
  } else if (field.type == formats::FieldType::kText) {
    d.remedy = "shorten " + name + " to at most " + std::to_string(kMaxTextBytes) + " bytes";
  } else {
    d.remedy = "write " + name + " as a whole number, " + expected;
  }
}

// The diagnostic of one recorded error, placed on the value it concerns and
// naming what holds the cell it wanted.
Diagnostic diagnose(const ErrorEvent& e, const CheckInput& in, const Compiled& r) {
  const Namer names(in, r);
  Diagnostic d = compile_error_diagnostic(e, in.line_file, in.train_file);
  if (e.position) d.metres = *e.position;
  if (e.detail.cell) d.cell = *e.detail.cell;

  if (const RecordRead* rec = names.record(e.record_index); rec && !placed_by_pass(e.code)) {
    if (e.detail.field && static_cast<size_t>(*e.detail.field) < rec->fields.size()) {
      const FieldPlace& f = rec->fields[static_cast<size_t>(*e.detail.field)];
      d.line = f.line;
      d.column = f.column;
      d.length = f.length;
    } else if (!e.value_at) {
      d.length = static_cast<int>(std::min<size_t>(rec->keyword.size(), 1u << 20));
    }
  }
  if (e.detail.cell && !placed_by_pass(e.code)) {
    if (auto n = names.occupant(*e.detail.cell)) d.related.push_back(*n);
  }
  if (e.code == error::kStationsTooClose && e.detail.other_record) {
    if (auto n = names.station_before(*e.detail.other_record)) d.related.push_back(*n);
  }
  if (e.field_failure && e.field_failure->format) name_the_field(d, *e.field_failure);
  if (placed_by_pass(e.code)) {
    const CellsTried& tried = e.detail.tried;
    for (int k = 0; k < tried.count; ++k) d.related.push_back(names.holder(tried.cells[static_cast<size_t>(k)]));
  }
  if (placed_by_pass(e.code) && e.detail.concerns_cell) {
    // The pass works for a slowdown start or a signal: the error stands at
    // that record.
    const auto& cells = r.model.provenance.cells;
    const auto c = static_cast<size_t>(*e.detail.concerns_cell);
    if (c < cells.size()) {
      if (const RecordRead* rec = names.record(cells[c].record)) {
        d.file = names.file_of(rec->at.file);
        d.line = rec->at.line;
        d.column = rec->at.column;
        d.length = static_cast<int>(std::min<size_t>(rec->keyword.size(), 1u << 20));
        d.message += ", placing codes for the " + std::string(cell_kind_name(r.model.cell(*e.detail.concerns_cell).kind)) +
                     " in cell " + std::to_string(*e.detail.concerns_cell);
      }
    }
  }
  return d;
}

// How an object of the kind in track cell 1 comes to stand there.
std::string how_it_reaches_cell_one(const TrackCell& c, const CellOrigin& origin) {
  if (origin.by_pass) return "the placement takes the first free cell 5 to 7 cells before a slowdown start";
  const std::string object_cell = " stands in cell 1: its cell is position / 50 + 1, rounded halves to even";
  switch (c.kind) {
    case cell_kind::kSignal:
      return "a signal at 0 to 24 m" + object_cell;
    case cell_kind::kSlowdownStart:
    case cell_kind::kSlowdownEnd:
      return "a slowdown's start or end at 0 to 24 m" + object_cell;
    case cell_kind::kSpeedBoards:
    case cell_kind::kSignBoard:
      return "a board at -24 to 24 m" + object_cell;
    case cell_kind::kCodeChange:
    case cell_kind::kCodeRemoval:
      return "a code change at 26 to 74 m stands in cell 1: its cell is position / 50, rounded halves to even";
    default:
      return {};
  }
}

// A failed final check names the record whose object the compile put into
// track cell 1.
void name_cell_one(Diagnostic& d, const CheckInput& in, const Compiled& r) {
  if (const std::optional<ErrorInfo> info = d.code ? error_info(*d.code) : std::nullopt)
    d.remedy = std::string(info->remedy);
  if (!r.model.in_grid(1)) return;
  std::optional<RelatedNote> n = Namer(in, r).occupant(1);
  if (!n) return;
  const auto& cells = r.model.provenance.cells;
  const std::string how = how_it_reaches_cell_one(r.model.cell(1), cells.size() > 1 ? cells[1] : CellOrigin{});
  if (!how.empty()) n->message += "; " + how;
  d.related.push_back(std::move(*n));
}

}  // namespace

size_t CheckResult::errors() const { return count_problems(diagnostics).errors; }

size_t CheckResult::warnings() const { return count_problems(diagnostics).warnings; }

CheckResult check_sources(const CheckInput& in) { return analyse_sources(in).check; }

Analysis analyse_sources(const CheckInput& in) {
  Analysis analysis;
  Analysis& out = analysis;
  CheckResult& result = analysis.check;
  // Whatever the texts hold, a file's listing keeps its first problems and
  // counts the rest.
  DiagnosticBound found(in.line_file, in.train_file);
  const LintOptions lint{in.with_profile, in.check_encoding};
  lint_line_source(in.line_file, in.line_bytes, lint, found.sink());
  lint_train_source(in.train_file, in.train_bytes, lint, found.sink());
  // The compile as it is: its ErrorCode, ErrorPosition and final checks.
  std::vector<SourceLocation> left_out;
  Compiled round = compile_pair(request_of(in, left_out));
  result.error_code = round.model.ErrorCode;
  result.error_position = round.model.ErrorPosition;
  result.failed_check = round.result.failed_check;
  result.grid_sized = round.model.grid_sized();
  bool first = true;
  std::optional<Diagnostic> fatal = fatal_diagnostic(round.result);
  if (fatal && round.result.end == PercorsoEnd::kFinalCheckFailed) name_cell_one(*fatal, in, round);
  // The compile's diagnostics wait for the record warnings, which read past
  // the records the rounds leave out; at one place the warnings come first.
  std::vector<Diagnostic> refused;

  // Each round reads up to the first record the format refuses; the next
  // reads on as if that record were not there, taken up again just before
  // it. The last round, with no record refused, brings the errors of the
  // cab-code placement, the end of reading and the final checks.
  ReadOnCompiles rounds(request_of(in, left_out));
  while (true) {
    const auto& heard = round.errors;
    const auto refusal = std::find_if(heard.begin(), heard.end(), refuses_a_record);
    if (refusal == heard.end() || left_out.size() >= kMostRefusals) {
      for (const ErrorEvent& e : heard) {
        refused.push_back(diagnose(e, in, round));
        Diagnostic& d = refused.back();
        add_refusal_fixes(d, d.file == in.line_file ? in.line_bytes : in.train_bytes, round.model);
      }
      break;
    }
    Diagnostic d = diagnose(*refusal, in, round);
    add_refusal_fixes(d, d.file == in.line_file ? in.line_bytes : in.train_bytes, round.model);
    d.stops_compile = left_out.empty();
    d.message += d.stops_compile ? "; the compile stops here" : "; would be refused next";
    refused.push_back(std::move(d));
    // A refusal outside every record (the text ends inside the general
    // section) cannot be read past.
    const SourceLocation at = *refusal->where;
    const bool again = std::any_of(left_out.begin(), left_out.end(), [&](const SourceLocation& l) {
      return l.file == at.file && l.line == at.line && l.column == at.column;
    });
    if (leaves_no_grid(refusal->code) || again || refusal->record_index < 0) break;
    left_out.push_back(at);
    // No more than the compile as it is and one round are kept at once:
    // each round is made over the one before.
    if (first) {
      out.compiled = std::move(round);
      round = Compiled{};
      first = false;
    }
    rounds.next(left_out, round);
  }
  if (left_out.size() >= kMostRefusals) {
    Diagnostic d;
    d.message = "more than " + std::to_string(kMostRefusals) + " refused records; the rest was not looked at";
    refused.push_back(std::move(d));
  }

  // The warnings of stored values lay each slowdown on a grid of the whole
  // line, a time that grows with the records: a source far larger than any
  // line needs is checked for errors only. The records are read as the
  // read-on compile reads them, so a refused record hides no warning after it.
  constexpr size_t kLargestWarnedSource = 16u << 20;
  if (in.line_bytes.size() <= kLargestWarnedSource && in.train_bytes.size() <= kLargestWarnedSource) {
    record_warnings({in.line_file, in.train_file, in.line_bytes, in.train_bytes, in.with_profile, left_out},
                    found.sink());
    // What makes no sense for a run, against the read-on model: the last
    // round's.
    plausibility_warnings(
        {in.line_file, in.train_file, in.line_bytes, in.train_bytes, in.with_profile, left_out, &round.model},
        found.sink());
    // Whether the train can keep its timetable, on the read-on model.
    timing_warnings(round.model, round.records, in.train_file, in.timing, found.sink());
    // The driver documents of the read-on model, and what their layouts cut.
    out.documents = document_check({in.line_file, in.train_file, in.train_bytes, in.settings_file, in.settings_bytes, in.route,
                                    in.train, &round.model},
                                   found.sink());
  }

  // A line source without "[generale]" is one cause: its error names the
  // records it leaves unread and stands for the compile that did not happen.
  const bool no_general = result.error_code == error::kNoGeneralSection;
  for (Diagnostic& d : refused) {
    if (d.code != error::kNoGeneralSection) continue;
    const size_t unread = line_records_in(in.line_bytes, in.with_profile);
    if (unread > 0)
      d.message += ": none of its " + std::to_string(unread) + (unread == 1 ? " record is" : " records are") + " read,";
    d.message += unread > 0 ? " nothing" : ": nothing";
    d.message += " is compiled and no file is written";
  }
  for (Diagnostic& d : refused) found.add(std::move(d));
  if (fatal && !no_general) found.add(*fatal);

  // File order: the line source, the train source, then what concerns no
  // place in either; warnings and errors of one place in the order found.
  result.diagnostics = found.take();
  if (first) {
    out.compiled = std::move(round);
  } else {
    out.read_on = std::move(round);
  }
  out.left_out = std::move(left_out);
  return analysis;
}

}  // namespace scenario::tool
