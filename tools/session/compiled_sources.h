// One compile of a pair of source texts in memory with the real compiler,
// as the one-shot run compiles its own: the only place in the tool where
// sources are compiled. It keeps the route model with the provenance of
// every cell and scenario record, every record the readers entered with the
// place of its fields, every error the compile recorded, and how it ended.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/compile_context.h"
#include "compiler/reading_point.h"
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

// The compiles of the read-on: each leaves out one more record than the one
// before it, the record that one refused first. Such a compile reads
// exactly as the one before it up to that record, so it is taken up again
// from the last point before it that an earlier compile of the series
// passed (a copy of the model and the count of records and errors there,
// compiler/reading_point.h), not read again from the start of both texts.
// The result is the compile compile_pair gives with the same records left
// out.
class ReadOnCompiles {
 public:
  // The texts, names and profile of every compile of the series; its
  // left_out is not used.
  explicit ReadOnCompiles(CompileRequest request);
  ReadOnCompiles(const ReadOnCompiles&) = delete;
  ReadOnCompiles& operator=(const ReadOnCompiles&) = delete;
  ~ReadOnCompiles();

  // The compile with left_out into round. Either round is empty and the
  // compile is made from the start, or round holds the previous compile of
  // this series and left_out is that compile's with, last, the record it
  // refused first.
  void next(const std::vector<SourceLocation>& left_out, Compiled& round);

  struct Checkpoint;

 private:
  CompileRequest request_;
  std::vector<Checkpoint> checkpoints_;
  size_t spacing_ = 0;  // records read between two checkpoints
};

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
