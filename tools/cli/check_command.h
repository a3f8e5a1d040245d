// scenario check: every diagnostic of a pair of sources, and no file
// written: the fast loop for an editor or a script.
#pragma once

#include <cstdio>

#include "tools/session/source_session.h"

namespace scenario::tool {

struct CheckOptions : SourceOptions {
  bool json = false;
  // Write the sources with the fixes check --fix applies (FixKind), report
  // each and those left for the editor, and check what is left.
  bool fix = false;
};

// With fix, a conflict between two fixes is a usage error (64) and nothing
// is written. Returns 0 when no error (warnings allowed, unless werror), 1 when there is
// one, 2 when the compile would end fatally, 64 usage, 74 a source cannot
// be read.
int run_check(const CheckOptions& options, std::FILE* out, std::FILE* err);

}  // namespace scenario::tool
