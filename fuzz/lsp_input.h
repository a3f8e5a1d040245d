// The fuzz entry of the language server: the input is the byte stream an
// editor would write to `scenario lsp`, served as the server serves its
// standard input. Aborts when the server's output is not a sequence of
// well-framed messages, each a JSON object of the protocol (a response with
// an id, or a notification with a method), or when a request of the input
// goes without an answer: whatever arrives, the editor gets the protocol's
// answers, never a crash or a broken stream.
#pragma once

#include <string_view>

namespace scenario::fuzz {

void serve_input(std::string_view input);

}  // namespace scenario::fuzz
