#include "tools/cli/compile_command.h"

#include <filesystem>
#include <vector>

#include "io/directory_sink.h"
#include "compiler/compile_context.h"
#include "compiler/file_names.h"
#include "compiler/source_store.h"
#include "tools/cli/exit_status.h"
#include "tools/session/same_file.h"

namespace scenario::tool {

CompileRun compile_sources(const CompileOptions& o, bool write, const std::string& command) {
  CompileRun run;
  run.checked = read_and_check(o, command);
  if (run.checked.failed_status) {
    run.status = *run.checked.failed_status;
    return run;
  }

  RouteModel& model = run.model;
  model.route_name = run.checked.names.route;
  model.train_number = run.checked.names.train;
  MemorySources store(run.checked.sources.line, run.checked.sources.train);
  // The collector listens so that the compile keeps every record it
  // entered, which the report page names as each object's source.
  ErrorCollector collector;
  CompileContext ctx{model, store, &collector};
  run.result = compile_scenario(ctx, o.no_profile ? 0 : 1);
  run.records = std::move(ctx.records);

  run.diagnostics = run.checked.check.diagnostics;
  run.errors = model.ErrorCode != 0;
  for (const Diagnostic& d : run.diagnostics) run.errors = run.errors || d.severity == Severity::kError;

  // Only a compile that has files to write, and no error unless asked, takes
  // the output directory's lock and writes the three files as one set. The
  // directory is made when missing.
  const bool due = write && run.result.end == PercorsoEnd::kDone;
  run.held_back = due && run.errors && !o.write_on_error;
  if (due && !run.held_back) {
    std::error_code ec;
    const std::filesystem::path dir(o.out_dir);
    if (!std::filesystem::is_directory(dir, ec)) std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir, ec)) {
      run.result.end = PercorsoEnd::kWriteFailed;
      run.result.failure = "cannot write into " + o.out_dir + ": it is not a directory and cannot be made one" +
                           (ec ? " (" + ec.message() + ")" : std::string());
    } else {
      run.result = write_files_locked(model, dir, stderr);
    }
  }

  run.fatal = nullptr;
  run.status = run.errors ? kExitCompileError : kExitClean;
  if (run.result.end == PercorsoEnd::kWriteFailed) {
    if (auto f = fatal_diagnostic(run.result)) run.diagnostics.push_back(*f);
    run.status = kExitIoError;
    run.fatal = "unexpected";
  } else if (run.result.end != PercorsoEnd::kDone) {
    // check_sources has reported it already.
    run.status = kExitFatal;
    run.fatal = run.result.end == PercorsoEnd::kFinalCheckFailed ? nlohmann::ordered_json(run.result.failed_check)
                                                                 : nlohmann::ordered_json("unexpected");
  }
  return run;
}

int run_compile(const CompileOptions& o, std::FILE* out, std::FILE* err) {
  const ScenarioNames names = derive_names(o.line_source, o.train_source, o.route, o.train);
  if (!names.error.empty()) {
    print_text(err, "scenario compile: " + names.error + "\n");
    return kExitUsage;
  }

  // A source may carry an output's name, or be linked to one: it is never
  // written over.
  const FileNames out_names = file_names(names.route, names.train);
  std::vector<std::string> outputs;
  for (const std::string* n : {&out_names.line_profile, &out_names.scenario_file, &out_names.track_file})
    if (n != &out_names.line_profile || !o.no_profile)
      outputs.push_back((std::filesystem::path(o.out_dir) / *n).string());
  if (auto clash =
          output_over_input({{o.line_source, "the line source"}, {o.train_source, "the train source"}}, outputs)) {
    print_text(err, "scenario compile: " + *clash + "\n");
    return kExitUsage;
  }

  const CompileRun run = compile_sources(o, true);
  if (run.checked.failed_status) {
    print_text(err, run.checked.problem);
    return run.status;
  }

  print_diagnostics(err, run.diagnostics, "compile", true);
  if (run.held_back)
    print_text(err, "scenario compile: no file written; the files already in " + o.out_dir +
                        " are as they were (--write-on-error writes them as the one-shot run would)\n");
  if (o.json) {
    print_json(out, outcome_json(run.model.ErrorCode, run.model.ErrorPosition, run.fatal, run.result.written,
                                 run.diagnostics));
  } else {
    for (const auto& name : run.result.written)
      print_text(out, (std::filesystem::path(o.out_dir) / name).string() + "\n");
  }
  return run.status;
}

}  // namespace scenario::tool
