#include "tools/cli/plot_command.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "compiler/file_names.h"
#include "io/file_replace.h"
#include "output/decoders.h"
#include "output/memorizza_percorso.h"
#include "tools/files/binary_files.h"
#include "tools/cli/exit_status.h"
#include "tools/cli/printing.h"
#include "tools/session/source_session.h"
#include "tools/view/plot_data.h"
#include "tools/session/same_file.h"
#include "tools/session/scenario_names.h"
#include "io/sibling_names.h"
#include "tools/view/svg_plot.h"

namespace scenario::tool {

namespace {

std::string lower_case(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// A track or line profile file by its name.
bool is_binary_name(const std::string& path) {
  const FileRole role = read_file_name(std::filesystem::path(path).filename().string()).role;
  return role == FileRole::kTrackFile || role == FileRole::kLineProfile;
}

// A kilometre as the user reads it: up to three decimals, no trailing zeros.
// The buffer holds every digit of the largest finite value.
std::string km_text(double km) {
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.3f", km);
  std::string s(buf);
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

// What can be said of the stretch before any file is read: each bound a
// number, and the start before the end. Empty when it is well formed.
std::string stretch_problem(const PlotOptions& o) {
  for (const auto& [name, km] : {std::pair{"--from", o.from_km}, std::pair{"--to", o.to_km}})
    if (km && !std::isfinite(*km)) return std::string(name) + " " + (std::isnan(*km) ? "nan" : "inf") +
                                          " is no number of kilometres";
  if (o.from_km && o.to_km && *o.from_km >= *o.to_km)
    return "--from " + km_text(*o.from_km) + " km is not before --to " + km_text(*o.to_km) +
           " km: give a stretch that runs forward along the line";
  return {};
}

// The stretch asked for, in metres within a grid of the given extent, or
// the reason it cannot be drawn. No stretch asked for is the whole grid.
std::optional<Stretch> stretch_within(const PlotOptions& o, int64_t extent, std::string& problem) {
  if (!o.from_km && !o.to_km) return std::nullopt;
  const double end = static_cast<double>(extent);
  const std::string grid =
      ", which runs from km 0 to km " + km_text(end / 1000.0) + " (the line and the " +
      km_text(kGridMargin / 1000.0) + " km of grid beyond its end)";
  // A bound outside the grid, or at the edge that leaves nothing beyond it.
  const auto outside = [&](const char* name, double km, bool nothing_left) {
    problem = std::string(name) + " " + km_text(km) + " km " +
              (nothing_left ? "leaves nothing of the grid to draw" : "lies outside the grid") + grid;
  };
  if (o.from_km && (*o.from_km < 0 || *o.from_km * 1000.0 >= end)) {
    outside("--from", *o.from_km, *o.from_km * 1000.0 == end);
    return std::nullopt;
  }
  if (o.to_km && (*o.to_km <= 0 || *o.to_km * 1000.0 > end)) {
    outside("--to", *o.to_km, *o.to_km == 0);
    return std::nullopt;
  }
  // Both bounds now lie within the grid, so the metres cannot overflow.
  const Stretch s{o.from_km ? std::llround(*o.from_km * 1000.0) : 0, o.to_km ? std::llround(*o.to_km * 1000.0) : extent};
  if (s.from >= s.to) {
    problem = "the stretch from km " + km_text(o.from_km.value_or(0)) + " to km " +
              km_text(o.to_km.value_or(end / 1000.0)) + " is shorter than a metre: give a longer stretch";
    return std::nullopt;
  }
  return s;
}

struct Drawn {
  PlotData data;
  int status = kExitClean;  // of the gathering; the write comes after
};

// The track file, the optional profile and the scenario file beside the
// track file.
std::optional<Drawn> from_binary(const PlotOptions& o, std::FILE* err, int& status) {
  std::optional<TrackGrid> grid;
  std::optional<LineProfile> profile;
  std::string track_path;
  for (const std::string& path : o.files) {
    const FileBytes bytes = read_binary_file(path);
    if (!bytes.bytes) {
      print_text(err, "scenario plot: " + bytes.problem + "\n");
      status = kExitIoError;
      return std::nullopt;
    }
    DecodedFile d = decode_binary_file(path, *bytes.bytes);
    if (!d.file) {
      print_text(err, "scenario plot: " + d.error + "\n");
      status = kExitDataError;
      return std::nullopt;
    }
    if (auto* g = std::get_if<TrackGrid>(&d.file->content); g && !grid) {
      grid = std::move(*g);
      track_path = path;
    } else if (auto* p = std::get_if<LineProfile>(&d.file->content); p && !profile) {
      profile = std::move(*p);
    } else {
      print_text(err, "scenario plot: " + path +
                     " is not what this place takes: give a track file and, optionally, a line "
                     "profile file\n");
      status = kExitUsage;
      return std::nullopt;
    }
  }
  if (!grid) {
    print_text(err, "scenario plot: no track file given: give a track file (.dat) and, optionally, its line profile file\n");
    status = kExitUsage;
    return std::nullopt;
  }

  const std::optional<ScenarioTable> table = scenario_beside(track_path);
  if (!table)
    print_text(err, "scenario plot: note: no scenario file (.sim) beside " + track_path +
                   ": stations are drawn without names, sign boards without texts\n");
  if (!profile) {
    // The line profile file is named after the route, beside the track file;
    // the route is read from the track file's name, never from a file's
    // contents.
    if (const auto beside = profile_file_beside(track_path)) {
      const FileBytes bytes = read_binary_file(beside->string());
      if (bytes.bytes)
        if (auto p = decode_profile_file(*bytes.bytes)) profile = std::move(*p.value);
    }
  }
  if (!profile) print_text(err, "scenario plot: note: no line profile file: the plan of the line is left out\n");

  std::string problem;
  const std::optional<Stretch> stretch = stretch_within(o, grid_extent(*grid), problem);
  if (!problem.empty()) {
    print_text(err, "scenario plot: " + problem + "\n");
    status = kExitUsage;
    return std::nullopt;
  }
  Drawn out;
  out.data = gather_plot(*grid, table ? &*table : nullptr, profile ? &*profile : nullptr, stretch);
  return out;
}

// The two sources, through their session: the picture shows the read-on
// model with every problem at its place, and the diagnostics printed are
// those of check.
std::optional<Drawn> from_sources(const PlotOptions& o, std::FILE* err, int& status) {
  SourceOptions so = o.sources;
  so.line_source = o.files[0];
  so.train_source = o.files[1];
  // Names only label the picture here; without the usual file names the
  // file stems stand in.
  so.names_from_stems = true;
  const Result<SourceSession> opened = SourceSession::open(so, "plot");
  if (!opened.ok()) {
    print_text(err, opened.failure().message);
    status = exit_status_of(opened.failure().kind);
    return std::nullopt;
  }
  const SourceSession& session = opened.value();
  print_diagnostics(err, session.diagnostics(), "plot", true);
  const RouteModel& model = session.read_on().model;
  if (!model.grid_sized()) {
    status = kExitFatal;
    return std::nullopt;
  }
  std::string problem;
  const std::optional<Stretch> stretch = stretch_within(o, grid_extent(model.grid), problem);
  if (!problem.empty()) {
    print_text(err, "scenario plot: " + problem + "\n");
    status = kExitUsage;
    return std::nullopt;
  }
  Drawn out;
  out.data = gather_plot(model.grid, &model.table, &model.profile, stretch);
  for (const Diagnostic& d : session.diagnostics()) {
    if (!d.metres) continue;
    std::string detail = format_diagnostic(d);
    if (!detail.empty() && detail.back() == '\n') detail.pop_back();
    out.data.problems.push_back({*d.metres, d.severity == Severity::kError ? "error" : "warning", detail});
  }
  out.data.banner = session.read_on_banner();
  if (session.has_errors() || session.compiled().result.end != PercorsoEnd::kDone) out.status = kExitCompileError;
  return out;
}

// Every file the plot may read: the files given and, for a track file, the
// two files beside it.
std::vector<NamedFile> files_read(const PlotOptions& o, bool binary) {
  std::vector<NamedFile> files;
  if (!binary) {
    files.push_back({o.files[0], "the line source"});
    files.push_back({o.files[1], "the train source"});
    return files;
  }
  for (const std::string& path : o.files) {
    files.push_back({path, "a file to draw"});
    if (!is_binary_name(path)) continue;
    files.push_back({scenario_file_beside(path).string(), "the scenario file beside the track file"});
    if (const auto profile = profile_file_beside(path))
      files.push_back({profile->string(), "the line profile file beside the track file"});
  }
  return files;
}

}  // namespace

int run_plot(const PlotOptions& o, std::FILE* out, std::FILE* err) {
  if (o.files.empty() || o.files.size() > 2) {
    print_text(err, "scenario plot: give a track file and, optionally, its line profile file, or the two source files\n");
    return kExitUsage;
  }
  const bool binary = is_binary_name(o.files[0]) || (o.files.size() == 2 && is_binary_name(o.files[1]));
  if (!binary && o.files.size() != 2) {
    print_text(err, "scenario plot: " + o.files[0] +
                   " is not a track file (.dat); to draw sources, give both the line and the train source file\n");
    return kExitUsage;
  }
  if (const std::string problem = stretch_problem(o); !problem.empty()) {
    print_text(err, "scenario plot: " + problem + "\n");
    return kExitUsage;
  }
  if (auto clash = output_over_input(files_read(o, binary), {o.out})) {
    print_text(err, "scenario plot: " + *clash + "\n");
    return kExitUsage;
  }
  if (std::string ext = std::filesystem::path(o.out).extension().string();
      lower_case(ext) != ".svg") {
    print_text(err, "scenario plot: --out " + shown_text(o.out, ShownAs::kCommandLine) +
                        ": the picture is an SVG drawing; give a file name that ends in .svg\n");
    return kExitUsage;
  }
  int status = kExitClean;
  const std::optional<Drawn> drawn = binary ? from_binary(o, err, status) : from_sources(o, err, status);
  if (!drawn) return status;
  for (const std::string& w : drawn->data.warnings) print_text(err, "scenario plot: warning: " + w + "\n");
  if (drawn->data.unexplained_plan_metres > 0)
    print_text(err, "scenario plot: note: " + std::to_string(drawn->data.unexplained_plan_metres) +
                   " metres of the plan, the first at metre " + std::to_string(drawn->data.first_unexplained_metre) +
                   ", follow no curve class (a plan the compile did not lay): the curve strip leaves them out\n");

  if (auto failure = replace_file(std::filesystem::path(o.out), render_svg(drawn->data))) {
    print_text(err, "scenario plot: " + *failure + "\n");
    return kExitIoError;
  }
  print_text(out, o.out + "\n");
  return drawn->status;
}

}  // namespace scenario::tool
