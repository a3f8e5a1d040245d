#include "tools/cli/report_command.h"

#include <filesystem>
#include <optional>

#include "io/file_replace.h"
#include "tools/cli/exit_status.h"
#include "tools/cli/printing.h"
#include "tools/session/same_file.h"
#include "io/sibling_names.h"
#include "tools/view/report_build.h"
#include "tools/view/report_html.h"

namespace scenario::tool {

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
  std::optional<SourceSession> session;
  if (!compiled) {
    SourceOptions s = o.sources;
    s.line_source = o.files[0];
    s.train_source = o.files[1];
    Result<SourceSession> opened = SourceSession::open(s, "report");
    if (!opened.ok()) {
      print_text(err, opened.failure().message);
      return exit_status_of(opened.failure().kind);
    }
    session = std::move(opened).value();
  }
  const Result<ReportMade> made = compiled ? report_of_compiled(o.files) : report_of_session(*session, "report");
  if (!made.ok()) {
    print_text(err, made.failure().message);
    return exit_status_of(made.failure().kind);
  }
  print_text(err, made.value().messages);
  if (auto failure = replace_file(std::filesystem::path(o.out), report_html(made.value().data))) {
    print_text(err, "scenario report: " + *failure + "\n");
    return kExitIoError;
  }
  print_text(out, o.out + "\n");
  return made.value().holds_errors ? kExitCompileError : kExitClean;
}

}  // namespace scenario::tool
