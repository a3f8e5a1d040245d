#include "tools/cli/scenario_diff_command.h"

#include <filesystem>
#include <variant>

#include <nlohmann/json.hpp>

#include "output/decoders.h"
#include "tools/cli/printing.h"
#include "tools/diagnostics/diagnostics.h"
#include "tools/files/binary_files.h"
#include "tools/cli/exit_status.h"
#include "tools/decompile/decompile_curve_diff.h"
#include "tools/files/scenario_diff_compare.h"
#include "tools/files/scenario_diff_files.h"

namespace scenario::tool {

namespace fs = std::filesystem;

namespace {


struct Side {
  ScenarioSet set;
  int kinds = 0;  // which files it holds, as bits of DiffFile
  int status = kExitClean;
  std::string problem;
};

int bit(DiffFile f) { return 1 << static_cast<int>(f); }

// Reads and decodes one file into the set, by the kind its name and
// structure tell.
bool load_file(const fs::path& p, Side& side) {
  FileBytes bytes = read_binary_file(p.string());
  if (!bytes.bytes) {
    side.status = kExitIoError;
    side.problem = bytes.problem;
    return false;
  }
  DecodedFile decoded = decode_binary_file(p.string(), *bytes.bytes);
  if (!decoded.file) {
    side.status = kExitDataError;
    side.problem = shown_text(p.string(), ShownAs::kCommandLine) + ": " + decoded.error;
    return false;
  }
  auto& content = decoded.file->content;
  if (auto* t = std::get_if<ScenarioTable>(&content)) {
    side.set.table = std::move(*t);
    side.kinds |= bit(DiffFile::kScenario);
  } else if (auto* g = std::get_if<TrackGrid>(&content)) {
    side.set.grid = std::move(*g);
    side.kinds |= bit(DiffFile::kTrack);
  } else {
    side.set.plan = std::move(std::get<LineProfile>(content));
    side.kinds |= bit(DiffFile::kProfile);
  }
  return true;
}

Side load(const std::string& path) {
  Side side;
  std::error_code ec;
  if (!fs::is_directory(path, ec)) {
    load_file(path, side);
    return side;
  }
  const FoundSet found = set_in_directory(path, std::nullopt, std::nullopt);
  if (!found.paths) {
    side.status = kExitUsage;
    side.problem = found.problem;
    return side;
  }
  if (!load_file(found.paths->scenario, side) || !load_file(found.paths->track, side)) return side;
  if (found.paths->profile) load_file(*found.paths->profile, side);
  return side;
}

nlohmann::ordered_json to_json(const Difference& d) {
  nlohmann::ordered_json j;
  j["file"] = diff_file_name(d.file);
  j["subject"] = d.subject;
  j["where"] = d.where;
  j["field"] = d.field;
  j["old"] = d.old_value;
  j["new"] = d.new_value;
  j["unit"] = d.unit;
  const auto optional = [](const std::optional<int64_t>& v) { return v ? nlohmann::ordered_json(*v) : nullptr; };
  j["metre"] = optional(d.metre);
  j["first"] = optional(d.first_cell);
  j["last"] = optional(d.last_cell);
  j["text"] = describe(d);
  return j;
}

}  // namespace

int run_diff(const std::string& old_path, const std::string& new_path, bool json, std::FILE* out, std::FILE* err) {
  const Side a = load(old_path);
  const Side b = load(new_path);
  for (const Side* s : {&a, &b})
    if (s->status != kExitClean) {
      print_text(err, "scenario diff: " + s->problem + "\n");
      return s->status;
    }
  if (a.kinds != b.kinds && (a.kinds & (a.kinds - 1)) == 0 && (b.kinds & (b.kinds - 1)) == 0) {
    print_text(err, "scenario diff: the two files are not of the same kind\n");
    return kExitUsage;
  }
  const std::vector<Difference> diffs = decompile::compare_sets_with_curves(a.set, b.set);
  if (json) {
    nlohmann::ordered_json j;
    j["identical"] = diffs.empty();
    j["differences"] = nlohmann::ordered_json::array();
    for (const Difference& d : diffs) j["differences"].push_back(to_json(d));
    print_text(out, j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
  } else {
    std::optional<DiffFile> group;
    for (const Difference& d : diffs) {
      if (group != d.file) {
        group = d.file;
        print_text(out, std::string(diff_file_name(d.file)) + ":\n");
      }
      print_text(out, "  " + describe(d) + "\n");
    }
  }
  // The differences are the output; whether there were any is said on
  // stderr, so that a run that prints nothing is never left unexplained.
  print_text(err, diffs.empty() ? "scenario diff: the two scenarios are identical\n"
                                : "scenario diff: " + std::to_string(diffs.size()) +
                                      (diffs.size() == 1 ? " difference\n" : " differences\n"));
  return diffs.empty() ? kExitClean : kExitCompileError;
}

}  // namespace scenario::tool
