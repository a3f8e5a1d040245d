// A pair of source texts compiled in memory through the session's compile, as
// `scenario compile` does, for the decompile's replay and its final check:
// the model as the readers leave it (before the cab-code pass), and the
// three files of a whole compile.
#pragma once

#include <optional>
#include <string>

#include "compiler/route_model.h"
#include "output/memorizza_percorso.h"

namespace scenario::tool::decompile {

struct SourcePair {
  std::string route;
  std::string train;
  std::string line_text;
  std::string train_text;
  bool with_plan = true;
};

// The model after the readers, before the pass: reset and memorizza_dati.
[[nodiscard]] RouteModel compile_before_pass(const SourcePair& sources);

// The whole compile: readers, pass, final checks.
struct WholeCompile {
  RouteModel model;
  PercorsoEnd end = PercorsoEnd::kDone;
  int32_t failed_check = 0;
};
[[nodiscard]] WholeCompile compile_whole(const SourcePair& sources);

}  // namespace scenario::tool::decompile
