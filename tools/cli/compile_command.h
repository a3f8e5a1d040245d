// scenario compile: compiles an author's two source files exactly as the
// one-shot run compiles its own (same readers, pass, checks and writers)
// and writes the files that run would write, named as it names them. Every
// problem of the sources is reported, not only the one the compile stops
// at; a compile that records an error writes nothing unless asked to.
// Diagnostics go to err; with json, stdout carries one JSON object.
#pragma once

#include <cstdio>

#include <nlohmann/json.hpp>

#include "tools/session/compile_run.h"

namespace scenario::tool {

// The exit status of a compile: 0 clean, 1 an error was found, 2 fatal
// (nothing to write), 74 a file could not be written.
[[nodiscard]] int compile_status(const CompileRun& run);

// The "fatal" member of the JSON outcome: null, 1250, 1251 or "unexpected".
[[nodiscard]] nlohmann::ordered_json fatal_json(const PercorsoResult& result);

// Returns the exit status: 0 clean, 1 compile error recorded (nothing
// written, unless write_on_error), 2 fatal (nothing written), 64 usage, 74
// input/output.
int run_compile(const CompileOptions& options, std::FILE* out, std::FILE* err);

}  // namespace scenario::tool
