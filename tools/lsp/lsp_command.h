// scenario lsp: the language server on standard input and output, until
// the editor sends "exit" or closes the input.
#pragma once

#include <istream>
#include <ostream>

#include "tools/lsp/lsp_workspace.h"

namespace scenario::tool {

// Serves the messages of in, writing every answer and notification to out
// as soon as it is known. Returns the exit status: 0 when the editor shut
// the server down before it exited (or before the input ended), 1 otherwise.
[[nodiscard]] int serve_lsp(std::istream& in, std::ostream& out, const lsp::FileAccess& files);

// serve_lsp on the process's standard input and output, both switched to
// binary mode where the system would change line ends, reading partner
// sources from disk.
[[nodiscard]] int run_lsp();

}  // namespace scenario::tool
