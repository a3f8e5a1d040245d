/*
 * Builds the checks a dump prints by pairing each stored marker or check code with the value it
 * should have. The expected check codes are recomputed from a model that holds only the route name
 * and train number copied from the scenario file.
 */
#include "tools/files/file_checks.h"

#include "output/check_codes.h"
#include "output/final_checks.h"

namespace scenario::tool {

namespace {

// A model holding only the two names, which is all the check codes read.
RouteModel names_of(const ScenarioTable& t) {
  RouteModel m;
  m.table[record::kRoute].text = t[record::kRoute].text;
  m.table[record::kSignals].text = t[record::kSignals].text;
  return m;
}

}  // namespace

std::vector<FileCheck> check_scenario_file(const ScenarioTable& t) {
  RouteModel names = names_of(t);
  const ScenarioRecord& route = t[record::kRoute];
  return {
      {"format marker in record 85 num1", kFormatMarker, route.num1, ""},
      {"scenario check code in record 85 long4", codice_gara_st(names), route.long4, ""},
  };
}

std::vector<FileCheck> check_track_file(const TrackGrid& grid, const ScenarioTable* scenario) {
  std::vector<FileCheck> out;
  // With no cell 1 the marker is reported with found 0 and a note, and the check code is not
  // listed at all.
  if (grid.size() < 2) {
    out.push_back({"marker in track cell 1 value1", kGridMarker, 0, "the file has no cell 1"});
    return out;
  }
  out.push_back({"marker in track cell 1 value1", kGridMarker, grid[1].value1, ""});
  FileCheck code{"grid check code in track cell 1 value2", std::nullopt, grid[1].value2, ""};
  // Without a scenario file expected stays empty, so the check is neither ok nor a mismatch.
  if (scenario) {
    RouteModel names = names_of(*scenario);
    code.expected = codice_gara_og(names);
  } else {
    code.note = "not checked: the names it is made from are in the scenario file (.sim), which was not found";
  }
  out.push_back(std::move(code));
  return out;
}

}  // namespace scenario::tool
