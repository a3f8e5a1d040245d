// One compile of a pair of source texts in memory with the real compiler,
// as the one-shot run compiles its own: the only place in the tool where
// sources are compiled. It keeps the route model with the provenance of
// every cell and scenario record, every record the readers entered with the
// place of its fields, every error the compile recorded, and how it ended.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/compile_context.h"
#include "compiler/route_model.h"
#include "output/memorizza_percorso.h"

namespace scenario::tool {

struct CompileRequest {
  std::string_view line_bytes;  // Windows-1252, as the compiler reads them; kept by the caller
  std::string_view train_bytes;
  std::string route;
  std::string train;
  std::vector<SourceLocation> left_out{};  // records read past as if they were not there
  bool with_profile = true;                // the plan of the line is laid (ROUTE_linea.dat)
};

struct Compiled {
  RouteModel model;
  RecordReads records;
  std::vector<ErrorEvent> errors;  // every assignment to ErrorCode, in order
  PercorsoResult result;
};

[[nodiscard]] Compiled compile_pair(const CompileRequest& request);

// The model as the readers leave it, before the cab-code pass and the final
// checks: what the decompile replays its guesses against.
[[nodiscard]] RouteModel compile_readers_only(const CompileRequest& request);

// The files the compile would write, by name, and the compile's outcome
// (ErrorCode, ErrorPosition, a failed final check) as one comparable value.
struct CompiledBytes {
  std::map<std::string, std::string> files;
  int32_t error_code = 0;
  int32_t error_position = 0;
  int32_t failed_check = 0;
  bool operator==(const CompiledBytes&) const = default;
};

[[nodiscard]] CompiledBytes compiled_bytes(const Compiled& compiled);

}  // namespace scenario::tool
