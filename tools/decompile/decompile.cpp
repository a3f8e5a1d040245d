#include "tools/decompile/decompile.h"

#include "compiler/arith.h"
#include "output/decoders.h"
#include "output/encoders.h"
#include "tools/decompile/decompile_codes.h"
#include "tools/decompile/decompile_compile.h"
#include "tools/decompile/decompile_line.h"
#include "tools/decompile/decompile_salvage.h"
#include "tools/decompile/decompile_train.h"
#include "tools/decompile/decompile_writer.h"
#include "tools/diagnostics/diagnostics.h"

namespace scenario::tool::decompile {

namespace {

// The model as the final checks found it: the markers and check codes
// they stamp are taken out again.
Compiled unstamped(const ScenarioSet& files, std::vector<std::string>& notes) {
  Compiled c;
  c.table = *files.table;
  c.grid = *files.grid;
  c.plan = files.plan;
  c.table[record::kRoute].num1 = 0;
  c.table[record::kRoute].long4 = 0;
  if (c.grid.size() > 1) {
    c.grid[1].value1 = 0;
    c.grid[1].value2 = 0;
  }
  c.route_length = c.table[record::kTrain].long2;
  if (c.route_length <= 0 || c.route_length > kMaxRouteLength) {
    // The grid tells the length to within 25 m.
    const auto from_grid = static_cast<int32_t>(stretch_metres(static_cast<int64_t>(c.grid.size()) - 1)) - kGridMargin;
    notes.push_back("record 84: the route length " + std::to_string(c.route_length) +
                    " m is none a line source can give; the track grid's is taken");
    c.route_length = std::max<int32_t>(1, from_grid);
  }
  return c;
}

bool plan_fits(const Compiled& c) { return !c.plan || c.plan->last() == c.route_length + kGridMargin; }

}  // namespace

Result decompile(const Input& in) {
  Result out;
  ScenarioSet files;
  Salvaged<ScenarioTable> table = salvage_scenario_file(in.scenario_bytes);
  Salvaged<TrackGrid> grid = salvage_track_file(in.track_bytes);
  for (const std::string* damage : {&table.damage, &grid.damage})
    if (!damage->empty()) out.notes.push_back(*damage);
  files.table = std::move(table.value);
  files.grid = std::move(grid.value);
  if (in.profile_bytes) {
    Decoded<LineProfile> plan = decode_profile_file(*in.profile_bytes);
    if (plan)
      files.plan = std::move(*plan.value);
    else
      out.notes.push_back("line profile file: " + plan.error);
  }
  if (files.grid->empty()) {
    out.notes.push_back("track file: no whole cell");
    return out;
  }

  Compiled c = unstamped(files, out.notes);
  if (!plan_fits(c))
    out.notes.push_back("line profile file: " + std::to_string(int64_t{c.plan->last()} + 1) +
                        " points, where a route of " + std::to_string(c.route_length) + " m has " +
                        std::to_string(int64_t{c.route_length} + kGridMargin + 1));
  const RecoveredLine line = recover_line(c);
  const RecoveredTrain train = recover_train(c, line);
  for (const auto* notes : {&line.notes, &train.notes}) out.notes.insert(out.notes.end(), notes->begin(), notes->end());
  if (line.plan.unexplained_metres > 0)
    out.notes.push_back("plan: " + std::to_string(line.plan.unexplained_metres) +
                        " points that no straight or curve gives from the two before them, the first at metre " +
                        std::to_string(*line.plan.first_unexplained));
  if (train.order.unexplained_cells > 0 || train.order.broken_constraints > 0)
    out.notes.push_back("approach markers: " + std::to_string(train.order.unexplained_cells) +
                        " cells whose marker no signal or station writes, " +
                        std::to_string(train.order.broken_constraints) + " orders of writers that cannot all hold");

  SourcePair sources{in.route, in.train, write_source(line.text), {}, in.profile_bytes.has_value()};
  const std::vector<CodeReduction> codes = replay_pass(train, c.grid, sources);
  const SourceText train_source = train_text(train, codes);
  sources.train_text = write_source(train_source);
  out.line_text = sources.line_text;
  out.train_text = sources.train_text;
  out.line_records = line.text.record_count();
  out.train_records = train_source.record_count();

  // The check: the real compiler, byte for byte.
  const WholeCompile compiled = compile_whole(sources);
  if (compiled.end != PercorsoEnd::kDone) {
    out.notes.push_back(compiled.end == PercorsoEnd::kFinalCheckFailed
                            ? "the recovered sources fail the final check " + std::to_string(compiled.failed_check)
                            : std::string("the recovered sources size no track grid"));
    return out;
  }
  const RouteModel& m = compiled.model;
  bool same = encode_scenario_file(m.table) == in.scenario_bytes && encode_track_file(m.grid) == in.track_bytes;
  if (in.profile_bytes) same = same && encode_profile_file(m.profile) == *in.profile_bytes;
  out.exact = same;
  if (same) out.notes.clear();  // what the recovery doubted, the compile gave back all the same
  if (!same) {
    ScenarioSet back{m.table, m.grid, std::nullopt};
    if (files.plan) back.plan = m.profile;
    out.differences = compare_sets(files, back);
  }
  return out;
}

std::vector<std::string> unexplained_lines(const Result& r) {
  std::vector<std::string> lines;
  if (r.exact) return lines;
  // A note may quote the file's own texts, in Windows-1252; a difference is
  // already in the words and encoding of the diff.
  for (const std::string& n : r.notes) lines.push_back(shown_text(n));
  for (const Difference& d : r.differences)
    lines.push_back(std::string(diff_file_name(d.file)) + ": " + describe_unexplained(d));
  return lines;
}

}  // namespace scenario::tool::decompile
