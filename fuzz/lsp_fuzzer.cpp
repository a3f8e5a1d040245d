// libFuzzer target: every input is the byte stream an editor writes to the
// language server.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/lsp_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  scenario::fuzz::serve_input(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
