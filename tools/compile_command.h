// scenario compile: compiles an author's two source files exactly as the
// one-shot run compiles its own (same readers, pass, checks and writers)
// and writes the files that run would write, named as it names them. Every
// problem of the sources is reported, not only the one the compile stops
// at; a compile that records an error writes nothing unless asked to.
// Diagnostics go to err; with json, stdout carries one JSON object.
#pragma once

#include <cstdio>
#include <string>

#include "tools/source_check_run.h"

namespace scenario::tool {

struct CompileOptions : SourceOptions {
  std::string out_dir = ".";
  bool json = false;
  // Write the files even when the compile records an error, exactly as the
  // one-shot run does.
  bool write_on_error = false;
};

// Returns the exit status: 0 clean, 1 compile error recorded (nothing
// written, unless write_on_error), 2 fatal (nothing written), 64 usage, 74
// input/output.
int run_compile(const CompileOptions& options, std::FILE* out, std::FILE* err);

}  // namespace scenario::tool
