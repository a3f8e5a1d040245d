#include "tools/compile_command.h"

#include <filesystem>
#include <vector>

#include "app/directory_sink.h"
#include "compiler/compile_context.h"
#include "compiler/file_names.h"
#include "compiler/source_store.h"
#include "output/memorizza_percorso.h"
#include "tools/exit_status.h"
#include "tools/same_file.h"

namespace scenario::tool {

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

  CheckedSources checked = read_and_check(o, "compile");
  if (checked.failed_status) {
    print_text(err, checked.problem);
    return *checked.failed_status;
  }

  RouteModel model;
  model.route_name = names.route;
  model.train_number = names.train;
  MemorySources store(std::move(checked.sources.line), std::move(checked.sources.train));
  CompileContext ctx{model, store};
  PercorsoResult result = compile_scenario(ctx, o.no_profile ? 0 : 1);

  std::vector<Diagnostic> diagnostics = std::move(checked.check.diagnostics);
  bool errors = model.ErrorCode != 0;
  for (const Diagnostic& d : diagnostics) errors = errors || d.severity == Severity::kError;

  // Only a compile that has files to write, and no error unless asked, takes
  // the output directory's lock and writes the three files as one set. The
  // directory is made when missing.
  if (result.end == PercorsoEnd::kDone && (!errors || o.write_on_error)) {
    std::error_code ec;
    const std::filesystem::path dir(o.out_dir);
    if (!std::filesystem::is_directory(dir, ec)) std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir, ec)) {
      print_text(err, "scenario compile: cannot write into " + o.out_dir + ": it is not a directory and cannot be " +
                          "made one" + (ec ? " (" + ec.message() + ")" : std::string()) + "\n");
      return kExitIoError;
    }
    result = write_files_locked(model, dir);
  }

  nlohmann::ordered_json fatal = nullptr;
  int status = errors ? kExitCompileError : kExitClean;
  if (result.end == PercorsoEnd::kWriteFailed) {
    if (auto f = fatal_diagnostic(result)) diagnostics.push_back(*f);
    status = kExitIoError;
    fatal = "unexpected";
  } else if (result.end != PercorsoEnd::kDone) {
    // check_sources has reported it already.
    status = kExitFatal;
    fatal = result.end == PercorsoEnd::kFinalCheckFailed ? nlohmann::ordered_json(result.failed_check)
                                                         : nlohmann::ordered_json("unexpected");
  }

  print_diagnostics(err, diagnostics, "compile", true);
  if (errors && !o.write_on_error && result.end == PercorsoEnd::kDone)
    print_text(err, "scenario compile: no file written; the files already in " + o.out_dir +
                        " are as they were (--write-on-error writes them as the one-shot run would)\n");
  if (o.json) {
    print_json(out, outcome_json(model.ErrorCode, model.ErrorPosition, fatal, result.written, diagnostics));
  } else {
    for (const auto& name : result.written) print_text(out, (std::filesystem::path(o.out_dir) / name).string() + "\n");
  }
  return status;
}

}  // namespace scenario::tool
