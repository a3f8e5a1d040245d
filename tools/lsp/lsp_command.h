// scenario lsp: the language server on standard input and output, until
// the editor sends "exit" or closes the input.
#pragma once

#include <istream>
#include <ostream>

#include "tools/lsp/lsp_workspace.h"

namespace scenario::tool {

// How the editor ended its time with the server: it asked for "shutdown"
// before it sent "exit" or closed the input, or it did not.
enum class LspEnd { kShutDownFirst, kNotShutDown };

// Serves the messages of in, writing every answer and notification to out
// as soon as it is known, until "exit" or the end of the input.
[[nodiscard]] LspEnd serve_lsp(std::istream& in, std::ostream& out, const lsp::FileAccess& files);

// serve_lsp on the process's standard input and output, both switched to
// binary mode where the system would change line ends, reading partner
// sources from disk.
[[nodiscard]] LspEnd run_lsp();

}  // namespace scenario::tool
