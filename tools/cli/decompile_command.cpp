#include "tools/cli/decompile_command.h"

#include <filesystem>
#include <utility>
#include <vector>

#include "io/directory_sink.h"
#include "io/disk_sources.h"
#include "compiler/file_names.h"
#include "tools/cli/printing.h"
#include "tools/decompile/decompile.h"
#include "tools/diagnostics/diagnostics.h"
#include "tools/files/binary_files.h"
#include "tools/cli/exit_status.h"
#include "tools/files/scenario_diff_files.h"
#include "tools/session/scenario_names.h"

namespace scenario::tool {

namespace fs = std::filesystem;

namespace {


std::string shown_path(const fs::path& p) { return shown_text(p.string(), ShownAs::kCommandLine); }

}  // namespace

int run_decompile(const DecompileOptions& o, std::FILE* out, std::FILE* err) {
  const std::string me = "scenario decompile: ";
  std::error_code ec;
  const bool directory = o.inputs.size() == 1 && fs::is_directory(o.inputs.front(), ec);
  const FoundSet found = directory ? set_in_directory(o.inputs.front(), o.route, o.train) : set_of_files(o.inputs);
  if (!found.paths) {
    print_text(err, me + found.problem + "\n");
    return kExitUsage;
  }
  const SetPaths& paths = *found.paths;
  const std::string route = o.route.value_or(paths.route);
  const std::string train = o.train.value_or(paths.train);
  for (const std::string& problem : {route.empty() ? std::string("the route name cannot be told from the file names: "
                                                                 "give --route")
                                                   : name_problem(route),
                                     train.empty() ? std::string("the train number cannot be told from the file "
                                                                 "names: give --train")
                                                   : name_problem(train),
                                     file_name_clash(route, train)})
    if (!problem.empty()) {
      print_text(err, me + problem + "\n");
      return kExitUsage;
    }
  // The directory is made when missing, as compile makes its own.
  if (!fs::is_directory(o.out_dir, ec)) fs::create_directories(o.out_dir, ec);
  if (!fs::is_directory(o.out_dir, ec)) {
    print_text(err, me + "cannot write into " + shown_path(o.out_dir) + ": it is not a directory and cannot be made one\n");
    return kExitIoError;
  }

  decompile::Input in;
  in.route = route;
  in.train = train;
  const auto read = [&](const fs::path& p, std::string& into) {
    FileBytes bytes = read_binary_file(p.string());
    if (!bytes.bytes) {
      print_text(err, me + bytes.problem + "\n");
      return false;
    }
    into = std::move(*bytes.bytes);
    return true;
  };
  if (!read(paths.scenario, in.scenario_bytes) || !read(paths.track, in.track_bytes)) return kExitIoError;
  if (paths.profile) {
    in.profile_bytes.emplace();
    if (!read(*paths.profile, *in.profile_bytes)) return kExitIoError;
  }

  const decompile::Result r = decompile::decompile(in);
  const FileNames names = file_names(route, train);
  const fs::path line_path = fs::path(o.out_dir) / names.line_source;
  const fs::path train_path = fs::path(o.out_dir) / names.train_source;
  if (r.line_text.empty()) {
    for (const std::string& n : r.notes) print_text(err, me + shown_text(n) + "\n");
    print_text(err, me + "nothing to write\n");
    return kExitCompileError;
  }
  const std::pair<fs::path, const std::string*> outputs[] = {{line_path, &r.line_text}, {train_path, &r.train_text}};
  if (!o.force) {
    // As init does: a source with other content may hold an author's work.
    std::vector<fs::path> differing;
    for (const auto& [path, text] : outputs) {
      if (!fs::exists(fs::symlink_status(path, ec))) continue;
      // A file larger than the text differs from it without being read.
      const WholeFile existing = read_file_within(path, text->size());
      if (!existing.bytes || *existing.bytes != *text) differing.push_back(path);
    }
    for (const fs::path& p : differing)
      print_text(err, me + shown_path(p) + " exists with other content; nothing was written (use --force to replace it)\n");
    if (!differing.empty()) return kExitCannotCreate;
  }
  // Both sources or neither: a new line source never stands beside an
  // earlier train source.
  DirectorySink sink(o.out_dir);
  for (const auto& [path, text] : outputs)
    if (auto failure = sink.write(path.filename().string(), *text)) {
      print_text(err, me + *failure + "\n");
      return kExitIoError;
    }
  if (auto failure = sink.commit()) {
    print_text(err, me + *failure + "\n");
    return kExitIoError;
  }

  for (const std::string& line : decompile::unexplained_lines(r))
    print_text(err, me + "cannot explain: " + line + "\n");
  const size_t unexplained = r.notes.size() + r.differences.size();
  print_text(out, "wrote " + shown_path(line_path) + " (" + std::to_string(r.line_records) + " records) and " +
                 shown_path(train_path) + " (" + std::to_string(r.train_records) + " records); round trip " +
                 (r.exact ? std::string("exact")
                          : "not exact: " + std::to_string(unexplained) +
                                (unexplained == 1 ? " cell or record" : " cells or records") + " unexplained") +
                 "\n");
  return r.exact ? kExitClean : kExitCompileError;
}

}  // namespace scenario::tool
