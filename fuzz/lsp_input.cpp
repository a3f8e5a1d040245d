#include "fuzz/lsp_input.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/lsp/lsp_command.h"
#include "tools/lsp/lsp_framing.h"
#include "tools/lsp/lsp_workspace.h"

namespace scenario::fuzz {

namespace {

[[noreturn]] void broken(const char* rule, const std::string& text) {
  std::fprintf(stderr, "fuzz: broken rule: %s\n%.2000s\n", rule, text.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace

void serve_input(std::string_view input) {
  std::istringstream in{std::string(input)};
  std::ostringstream out;
  const tool::lsp::NoFiles files;
  (void)tool::serve_lsp(in, out, files);

  std::istringstream written(out.str());
  tool::lsp::MessageReader reader(written);
  for (tool::lsp::Frame f = reader.next(); f.kind != tool::lsp::Frame::Kind::kEnd; f = reader.next()) {
    if (f.kind != tool::lsp::Frame::Kind::kMessage) broken("every message is framed", f.problem);
    const nlohmann::json m = nlohmann::json::parse(f.body, nullptr, false);
    if (m.is_discarded() || !m.is_object()) broken("every message is a JSON object", f.body);
    if (m.value("jsonrpc", "") != "2.0") broken("every message says jsonrpc 2.0", f.body);
    const bool response = m.contains("id") && (m.contains("result") != m.contains("error"));
    const bool notification = !m.contains("id") && m.contains("method");
    if (!response && !notification) broken("a message is a response or a notification", f.body);
  }
}

}  // namespace scenario::fuzz
