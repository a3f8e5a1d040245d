#include "tools/cli/report_command.h"

#include <filesystem>
#include <optional>

#include "io/file_replace.h"
#include "compiler/source_store.h"
#include "output/decoders.h"
#include "output/memorizza_percorso.h"
#include "tools/cli/compile_command.h"
#include "tools/cli/dump_command.h"
#include "tools/cli/exit_status.h"
#include "tools/files/file_checks.h"
#include "tools/view/report_data.h"
#include "tools/view/report_html.h"
#include "tools/session/same_file.h"
#include "tools/session/sibling_names.h"

namespace scenario::tool {

namespace {

bool is_dat(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext == ".dat" || ext == ".sim";
}

}  // namespace

bool names_compiled_files(const std::vector<std::string>& files) {
  for (const std::string& f : files)
    if (is_dat(f)) return true;
  return false;
}

ReportInput report_input_of(const CompileRun& run, const SourceOptions& o) {
  ReportInput in;
  in.grid = &run.model.grid;
  in.table = &run.model.table;
  in.profile = o.no_profile ? nullptr : &run.model.profile;
  in.sources = ReportSources{o.line_source, o.train_source, run.checked.sources.line, run.checked.sources.train,
                             &run.records, &run.model.provenance};
  in.files = {o.line_source, o.train_source};
  in.diagnostics = run.diagnostics;
  if (o.no_profile) in.notes.push_back("made without the plan of the line (--no-profile): no plan and no curves");
  return in;
}

ReportOutcome report_of_sources(const SourceOptions& o) {
  ReportOutcome out;
  CompileOptions co;
  static_cast<SourceOptions&>(co) = o;
  // One reading of both files, the diagnostics of the check and one compile
  // of the same bytes, which keeps every record it entered with the place
  // of its fields.
  const CompileRun run = compile_sources(co, false, "report");
  if (run.checked.failed_status) {
    out.status = run.status;
    out.messages = run.checked.problem;
    return out;
  }
  for (const Diagnostic& d : run.diagnostics) out.messages += format_diagnostic(d);
  if (!run.model.grid_sized()) {
    out.status = kExitFatal;
    out.messages += "scenario report: the sources give no track grid: nothing to draw\n";
    return out;
  }
  out.data = report_data(report_input_of(run, o));
  out.status = run.errors || run.checked.check.failed_check != 0 ? kExitCompileError : kExitClean;
  return out;
}

ReportOutcome report_of_compiled(const std::vector<std::string>& files) {
  ReportOutcome out;
  std::optional<TrackGrid> grid;
  std::optional<ScenarioTable> table;
  std::optional<LineProfile> profile;
  std::string track_path;
  for (const std::string& path : files) {
    const FileBytes bytes = read_binary_file(path);
    if (!bytes.bytes) {
      out.status = kExitIoError;
      out.messages = "scenario report: " + bytes.problem + "\n";
      return out;
    }
    DecodedFile d = decode_binary_file(path, *bytes.bytes);
    if (!d.file) {
      out.status = kExitDataError;
      out.messages = "scenario report: " + d.error + "\n";
      return out;
    }
    if (auto* g = std::get_if<TrackGrid>(&d.file->content); g && !grid) {
      grid = std::move(*g);
      track_path = path;
    } else if (auto* t = std::get_if<ScenarioTable>(&d.file->content); t && !table) {
      table = std::move(*t);
    } else if (auto* p = std::get_if<LineProfile>(&d.file->content); p && !profile) {
      profile = std::move(*p);
    } else {
      out.status = kExitUsage;
      out.messages = "scenario report: " + path +
                     " is not what this place takes: give a track file and, optionally, its scenario file and line "
                     "profile file\n";
      return out;
    }
  }
  if (!grid) {
    out.status = kExitUsage;
    out.messages = "scenario report: no track file given: give a track file (.dat) and, optionally, its scenario "
                   "file (.sim) and line profile file\n";
    return out;
  }
  std::vector<std::string> used = files;
  if (!table) {
    table = scenario_beside(track_path);
    if (table) used.push_back(scenario_file_beside(track_path).string());
  }
  if (!profile) {
    if (const auto beside = profile_file_beside(track_path)) {
      const FileBytes bytes = read_binary_file(beside->string());
      if (bytes.bytes)
        if (auto p = decode_profile_file(*bytes.bytes)) {
          profile = std::move(*p.value);
          used.push_back(beside->string());
        }
    }
  }
  ReportInput in;
  in.grid = &*grid;
  in.table = table ? &*table : nullptr;
  in.profile = profile ? &*profile : nullptr;
  in.files = used;
  if (table) in.checks = check_scenario_file(*table);
  for (FileCheck& c : check_track_file(*grid, table ? &*table : nullptr)) in.checks.push_back(std::move(c));
  if (!table) in.notes.push_back("no scenario file: stations, sign-board texts and the timetable are left out");
  if (!profile) in.notes.push_back("no line profile file: the plan of the line and the curves are left out");
  for (const std::string& n : in.notes) out.messages += "scenario report: note: " + n + "\n";
  out.status = kExitClean;
  for (const FileCheck& c : in.checks)
    if (c.mismatch()) {
      out.messages += "scenario report: the " + c.what + " is " + std::to_string(c.found) + ", expected " +
                      std::to_string(*c.expected) + "\n";
      out.status = kExitCompileError;
    }
  out.data = report_data(in);
  return out;
}

int run_report(const ReportOptions& o, std::FILE* out, std::FILE* err) {
  const bool compiled = names_compiled_files(o.files);
  if (o.files.empty() || o.files.size() > 3 || (!compiled && o.files.size() != 2)) {
    print_text(err, "scenario report: give the line and the train source, or a track file and, optionally, its "
                    "scenario file and line profile file\n");
    return kExitUsage;
  }
  std::vector<NamedFile> read;
  for (const std::string& f : o.files) read.push_back({f, "a file the report reads"});
  if (compiled)
    for (const std::string& f : o.files) {
      read.push_back({scenario_file_beside(f).string(), "the scenario file beside the track file"});
      if (const auto p = profile_file_beside(f)) read.push_back({p->string(), "the line profile file beside the track file"});
    }
  if (auto clash = output_over_input(read, {o.out})) {
    print_text(err, "scenario report: " + *clash + "\n");
    return kExitUsage;
  }
  ReportOutcome made;
  if (compiled) {
    made = report_of_compiled(o.files);
  } else {
    SourceOptions s;
    s.line_source = o.files[0];
    s.train_source = o.files[1];
    s.route = o.route;
    s.train = o.train;
    s.encoding = o.encoding;
    made = report_of_sources(s);
  }
  print_text(err, made.messages);
  if (made.data.is_null()) return made.status;
  if (auto failure = replace_file(std::filesystem::path(o.out), report_html(made.data))) {
    print_text(err, "scenario report: " + *failure + "\n");
    return kExitIoError;
  }
  print_text(out, o.out + "\n");
  return made.status;
}

}  // namespace scenario::tool
