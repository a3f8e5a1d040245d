/*
 * Builds the JSON data of a report page, and the text shown to the author, from either sources or
 * compiled files. For sources, report_input_of points a ReportInput at the session's read-on
 * model, its source bytes, records and provenance, and adds notes, documents and the timed run;
 * report_data then turns that input into the page. report_of_session refuses when the model has no
 * sized grid. For compiled files, report_of_compiled decodes each file into a track grid, scenario
 * table or line profile. It fills in a missing table or profile from the files beside the track
 * file and runs the file checks. A ReportInput holds pointers into the session or into local
 * optionals, so report_data must run while those still live.
 */
#include "tools/view/report_build.h"

#include <filesystem>
#include <optional>

#include "compiler/file_names.h"
#include "output/decoders.h"
#include "scenario/cp1252.h"
#include "tools/checks/document_warnings.h"
#include "tools/files/binary_files.h"
#include "tools/files/file_checks.h"
#include "io/sibling_names.h"

namespace scenario::tool {

namespace {

// A compiled file by its name: a scenario, track or line profile file.
bool is_dat(const std::string& path) {
  // The role comes from the file name alone; the contents are not read.
  const FileRole role = read_file_name(std::filesystem::path(path).filename().string()).role;
  return role == FileRole::kTrackFile || role == FileRole::kLineProfile || role == FileRole::kScenarioFile;
}

}  // namespace

// One compiled file name among the files is enough for true.
bool names_compiled_files(const std::vector<std::string>& files) {
  for (const std::string& f : files)
    if (is_dat(f)) return true;
  return false;
}

ReportInput report_input_of(const SourceSession& session, const std::vector<Diagnostic>& diagnostics) {
  const SourceOptions& o = session.options();
  const Compiled& drawn = session.read_on();
  ReportInput in;
  in.grid = &drawn.model.grid;
  in.table = &drawn.model.table;
  // With --no-profile the page gets no profile, so the plot has neither plan nor curves.
  in.profile = o.no_profile ? nullptr : &drawn.model.profile;
  in.sources = ReportSources{o.line_source,   o.train_source, session.line_text(), session.train_text(),
                             &drawn.records, &drawn.model.provenance};
  in.files = {o.line_source, o.train_source};
  // A name that cannot be made absolute gets no link. This overload of std::filesystem::absolute
  // reports failure through the error_code instead of throwing.
  for (const std::string& name : {o.line_source, o.train_source}) {
    std::error_code failed;
    const std::filesystem::path full = std::filesystem::absolute(name, failed);
    if (!failed) in.source_links[name] = full.lexically_normal().string();
  }
  in.diagnostics = diagnostics;
  if (const std::string banner = session.read_on_banner(); !banner.empty()) in.notes.push_back(banner);
  if (o.no_profile) in.notes.push_back("made without the plan of the line (--no-profile): no plan and no curves");
  // The read-on model is timed with the session's parameters. The result feeds the page's speed
  // strip and its time-distance sections.
  in.timing = time_the_run(drawn.model, session.timing());
  if (const auto& documents = session.documents()) {
    auto lines = [](const std::string& bytes) {
      std::vector<std::string> out;
      // Each line of both documents is converted from CP1252 to UTF-8 for the page.
      for (std::string& line : text_lines(bytes)) out.push_back(cp1252_to_utf8(line));
      return out;
    };
    in.documents = ReportDocuments{lines(documents->sheet.bytes), lines(documents->order.bytes)};
  }
  return in;
}

Result<ReportMade> report_of_session(const SourceSession& session, const std::string& command) {
  ReportMade out;
  // Every session diagnostic is formatted into messages first, so even the refusal below carries
  // them.
  for (const Diagnostic& d : session.diagnostics()) out.messages += format_diagnostic(d);
  if (!session.read_on().model.grid_sized())
    return Failure{FailureKind::kNothingToDo,
                   out.messages + "scenario " + command + ": the sources give no track grid: nothing to draw\n"};
  out.data = report_data(report_input_of(session, session.diagnostics()));
  // holds_errors is also true when the session's check reports a nonzero failed_check, even
  // without any error diagnostic.
  out.holds_errors = session.has_errors() || session.check().failed_check != 0;
  return out;
}

Result<ReportMade> report_of_sources(const SourceOptions& o, const std::string& command) {
  const Result<SourceSession> session = SourceSession::open(o, command);
  if (!session.ok()) return session.failure();
  return report_of_session(session.value(), command);
}

Result<ReportMade> report_of_compiled(const std::vector<std::string>& files) {
  ReportMade out;
  std::optional<TrackGrid> grid;
  std::optional<ScenarioTable> table;
  std::optional<LineProfile> profile;
  std::string track_path;
  // Only the first file of each content kind is taken. A second track file, table or profile falls
  // through to the else branch and fails as a usage error.
  for (const std::string& path : files) {
    const FileBytes bytes = read_binary_file(path);
    // A file that cannot be read or decoded ends the whole report at once, with no partial page.
    if (!bytes.bytes) {
      return Failure{FailureKind::kUnreadable, "scenario report: " + bytes.problem + "\n"};
    }
    DecodedFile d = decode_binary_file(path, *bytes.bytes);
    if (!d.file) {
      return Failure{FailureKind::kMalformed, "scenario report: " + d.error + "\n"};
    }
    if (auto* g = std::get_if<TrackGrid>(&d.file->content); g && !grid) {
      grid = std::move(*g);
      track_path = path;
    } else if (auto* t = std::get_if<ScenarioTable>(&d.file->content); t && !table) {
      table = std::move(*t);
    } else if (auto* p = std::get_if<LineProfile>(&d.file->content); p && !profile) {
      profile = std::move(*p);
    } else {
      return Failure{FailureKind::kUsage, "scenario report: " + path +
                     " is not what this place takes: give a track file and, optionally, its scenario file and line "
                     "profile file\n"};
    }
  }
  if (!grid) {
    return Failure{FailureKind::kUsage, "scenario report: no track file given: give a track file (.dat) and, optionally, its scenario "
                   "file (.sim) and line profile file\n"};
  }
  // used lists the files given plus any found beside the track file, for the page's file list.
  std::vector<std::string> used = files;
  if (!table) {
    table = scenario_beside(track_path);
    if (table) used.push_back(scenario_file_beside(track_path).string());
  }
  if (!profile) {
    // A profile beside the track file that cannot be read or decoded is skipped without a message.
    // The note further down then says the plan is left out.
    if (const auto beside = profile_file_beside(track_path)) {
      const FileBytes bytes = read_binary_file(beside->string());
      if (bytes.bytes)
        if (auto p = decode_profile_file(*bytes.bytes)) {
          profile = std::move(*p.value);
          used.push_back(beside->string());
        }
    }
  }
  // in points into this function's optionals, which live until report_data returns below.
  ReportInput in;
  in.grid = &*grid;
  in.table = table ? &*table : nullptr;
  in.profile = profile ? &*profile : nullptr;
  in.files = used;
  if (table) in.checks = check_scenario_file(*table);
  // The track checks see the table when there is one, and they follow the scenario checks in
  // in.checks.
  for (FileCheck& c : check_track_file(*grid, table ? &*table : nullptr)) in.checks.push_back(std::move(c));
  if (!table) in.notes.push_back("no scenario file: stations, sign-board texts and the timetable are left out");
  if (!profile) in.notes.push_back("no line profile file: the plan of the line and the curves are left out");
  for (const std::string& n : in.notes) out.messages += "scenario report: note: " + n + "\n";
  // Only checks that do not match reach the messages and set holds_errors. The page still receives
  // every check.
  for (const FileCheck& c : in.checks)
    if (c.mismatch()) {
      out.messages += "scenario report: the " + c.what + " is " + std::to_string(c.found) + ", expected " +
                      std::to_string(*c.expected) + "\n";
      out.holds_errors = true;
    }
  out.data = report_data(in);
  return out;
}

}  // namespace scenario::tool
