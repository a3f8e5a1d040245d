// The round trip of the decompile tests: a pair of sources compiled in memory
// by the real compiler into the bytes of its three files, those bytes
// decompiled, and the sources the decompile wrote compiled again.
#pragma once

#include <optional>
#include <string>

#include "output/encoders.h"
#include "tools/decompile/decompile.h"
#include "tools/decompile/decompile_compile.h"

namespace scenario::testing {

// The three files of a compile, as bytes; empty when the compile wrote nothing.
struct CompiledFiles {
  bool written = false;
  int32_t error_code = 0;
  std::string scenario, track;
  std::optional<std::string> profile;

  bool operator==(const CompiledFiles&) const = default;
};

inline CompiledFiles compile_files(const std::string& line, const std::string& train, bool with_plan = true,
                                   const std::string& route = "Prova", const std::string& number = "7") {
  const tool::decompile::WholeCompile c = tool::decompile::compile_whole({route, number, line, train, with_plan});
  CompiledFiles f;
  f.error_code = c.model.ErrorCode;
  if (c.end != PercorsoEnd::kDone) return f;
  f.written = true;
  f.scenario = encode_scenario_file(c.model.table);
  f.track = encode_track_file(c.model.grid);
  if (with_plan) f.profile = encode_profile_file(c.model.profile);
  return f;
}

inline tool::decompile::Result decompile_files(const CompiledFiles& f, const std::string& route = "Prova",
                                               const std::string& number = "7") {
  return tool::decompile::decompile({f.scenario, f.track, f.profile, route, number});
}

// Decompiles the files and compiles what the decompile wrote.
struct RoundTrip {
  tool::decompile::Result result;
  CompiledFiles again;
};
inline RoundTrip round_trip(const CompiledFiles& f, const std::string& route = "Prova",
                            const std::string& number = "7") {
  RoundTrip r;
  r.result = decompile_files(f, route, number);
  r.again = compile_files(r.result.line_text, r.result.train_text, f.profile.has_value(), route, number);
  r.again.error_code = f.error_code;  // only the bytes are compared
  return r;
}

// Every note and difference of a result, one a line, for a failure message.
inline std::string unexplained(const tool::decompile::Result& r) {
  std::string out;
  for (const std::string& n : r.notes) out += n + "\n";
  for (const tool::Difference& d : r.differences) out += tool::describe_unexplained(d) + "\n";
  return out;
}

}  // namespace scenario::testing
