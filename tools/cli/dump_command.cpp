#include "tools/cli/dump_command.h"

#include <filesystem>

#include "compiler/route_model.h"
#include "output/binary_layouts.h"
#include "tools/cli/exit_status.h"
#include "tools/files/binary_files.h"
#include "tools/files/dump_writer.h"
#include "tools/files/file_checks.h"
#include "tools/session/sibling_names.h"

namespace scenario::tool {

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
  if (const auto* table = std::get_if<ScenarioTable>(&decoded.file->content)) {
    checks = check_scenario_file(*table);
    text = dump_scenario(header, *table, checks, json);
  } else if (const auto* grid = std::get_if<TrackGrid>(&decoded.file->content)) {
    const auto names = scenario_beside(path);
    checks = check_track_file(*grid, names ? &*names : nullptr);
    text = dump_track(header, *grid, checks, json);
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
  return status;
}

}  // namespace scenario::tool
