// scenario compile: compiles an author's two source files exactly as the
// one-shot run compiles its own (same readers, pass, checks and writers)
// and writes the files that run would write, named as it names them. Every
// problem of the sources is reported, not only the one the compile stops
// at; a compile that records an error writes nothing unless asked to.
// Diagnostics go to err; with json, stdout carries one JSON object.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "compiler/compile_context.h"
#include "compiler/route_model.h"
#include "output/memorizza_percorso.h"
#include "tools/session/source_check_run.h"

namespace scenario::tool {

struct CompileOptions : SourceOptions {
  std::string out_dir = ".";
  bool json = false;
  // Write the files even when the compile records an error, exactly as the
  // one-shot run does.
  bool write_on_error = false;
};

// One compile of the sources: what check_sources found, the compiled model
// and, when asked, the files written. `scenario compile` prints it once;
// `scenario watch` makes one at every save.
struct CompileRun {
  CheckedSources checked;  // failed_status set: nothing was compiled
  RouteModel model;
  RecordReads records;  // every record the compile entered, in order
  PercorsoResult result;
  std::vector<Diagnostic> diagnostics;  // the check's, then a write failure's
  bool errors = false;                  // an error was found (ErrorCode or a diagnostic)
  bool held_back = false;               // files were due but not written because of an error
  int status = 0;                       // the exit status compile gives it
  nlohmann::ordered_json fatal;         // null, 1250, 1251 or "unexpected"
};

// Checks and compiles the sources; with write, writes the files into
// o.out_dir as compile does (made when missing; not on error unless
// o.write_on_error). The usage checks of the names and of an output over an
// input are the caller's.
// The command's name goes into the messages of sources that cannot be read.
[[nodiscard]] CompileRun compile_sources(const CompileOptions& o, bool write, const std::string& command = "compile");

// Returns the exit status: 0 clean, 1 compile error recorded (nothing
// written, unless write_on_error), 2 fatal (nothing written), 64 usage, 74
// input/output.
int run_compile(const CompileOptions& options, std::FILE* out, std::FILE* err);

}  // namespace scenario::tool
