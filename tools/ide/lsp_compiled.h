// One compile of a pair of sources in memory, keeping what the editor's
// help needs: the route model with the provenance of every cell and
// scenario record, the records as the readers entered them, and the bytes
// of the files it would write.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "compiler/compile_context.h"
#include "compiler/route_model.h"
#include "output/memorizza_percorso.h"

namespace scenario::tool::lsp {

struct CompileRequest {
  std::string line_bytes;  // Windows-1252, as the compiler reads them
  std::string train_bytes;
  std::string route;
  std::string train;
  std::vector<SourceLocation> left_out;  // records read past as if they were not there
};

struct Compiled {
  RouteModel model;
  RecordReads records;
  PercorsoResult result;
};

[[nodiscard]] Compiled compile_pair(const CompileRequest& request);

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

}  // namespace scenario::tool::lsp
