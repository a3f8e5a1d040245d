#include "tools/cli/dump_command.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "compiler/route_model.h"
#include "output/binary_layouts.h"
#include "tools/cli/exit_status.h"
#include "tools/cli/printing.h"
#include "tools/decompile/decompile.h"
#include "tools/diagnostics/diagnostics.h"
#include "tools/files/binary_files.h"
#include "tools/files/dump_writer.h"
#include "tools/files/file_checks.h"
#include "tools/files/scenario_diff_files.h"
#include "io/sibling_names.h"

namespace scenario::tool {

namespace {

// What the decompile of the track file and the scenario file beside it
// cannot explain: the values no source can give. Empty, with a note, when
// there is no such pair to decompile; the line profile file is left out, as
// the dump reads the track file with its scenario file only.
struct Unexplained {
  std::vector<std::string> lines;
  std::string note;
};

Unexplained unexplained_in_track(const std::string& path, std::string track_bytes) {
  const FoundSet found = set_of_files({path});
  if (!found.paths) return {{}, found.problem};
  const SetPaths& set = *found.paths;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(set.scenario, ec))
    return {{}, "no scenario file " + shown_text(set.scenario.string(), ShownAs::kCommandLine) + " beside it"};
  if (set.route.empty() || set.train.empty())
    return {{}, "the route name and train number cannot be told from the file names"};
  FileBytes scenario_bytes = read_binary_file(set.scenario.string());
  if (!scenario_bytes.bytes) return {{}, scenario_bytes.problem};
  decompile::Input in;
  in.route = set.route;
  in.train = set.train;
  in.scenario_bytes = std::move(*scenario_bytes.bytes);
  in.track_bytes = std::move(track_bytes);
  return {decompile::unexplained_lines(decompile::decompile(in)), {}};
}

}  // namespace

int run_dump(const std::string& path, bool json, std::FILE* out, std::FILE* err) {
  const FileBytes bytes = read_binary_file(path);
  if (!bytes.bytes) {
    std::fprintf(err, "scenario dump: %s\n", bytes.problem.c_str());
    return kExitIoError;
  }
  // The dump also refuses a file whose size no file of its kind can have.
  DecodedFile decoded = decode_binary_file_of_fitting_size(path, *bytes.bytes);
  if (!decoded.file) {
    std::fprintf(err, "scenario dump: %s\n", decoded.error.c_str());
    return kExitDataError;
  }
  const DumpHeader header{path, bytes.bytes->size(), decoded.file->note};
  std::string text;
  std::vector<FileCheck> checks;
  std::optional<Unexplained> unexplained;
  if (const auto* table = std::get_if<ScenarioTable>(&decoded.file->content)) {
    checks = check_scenario_file(*table);
    text = dump_scenario(header, *table, checks, json);
  } else if (const auto* grid = std::get_if<TrackGrid>(&decoded.file->content)) {
    const auto names = scenario_beside(path);
    checks = check_track_file(*grid, names ? &*names : nullptr);
    text = dump_track(header, *grid, checks, json);
    unexplained = unexplained_in_track(path, *bytes.bytes);
  } else {
    text = dump_profile(header, std::get<LineProfile>(decoded.file->content), json);
  }
  std::fwrite(text.data(), 1, text.size(), out);
  int status = kExitClean;
  for (const auto& c : checks) {
    if (!c.mismatch()) continue;
    std::fprintf(err, "scenario dump: %s: the %s is %lld, expected %lld\n", path.c_str(), c.what.c_str(),
                 static_cast<long long>(c.found), static_cast<long long>(*c.expected));
    status = kExitCompileError;
  }
  if (unexplained) {
    const std::string me = "scenario dump: " + shown_text(path, ShownAs::kCommandLine) + ": ";
    if (!unexplained->note.empty())
      print_text(err, me + "note: what no source can give is not looked for: " + unexplained->note + "\n");
    for (const std::string& line : unexplained->lines) print_text(err, me + "cannot explain: " + line + "\n");
    if (!unexplained->lines.empty()) status = kExitCompileError;
  }
  return status;
}

}  // namespace scenario::tool
