// How deeply the arrays and objects of a message's JSON text nest, found
// from its bytes before the text is read into a value. The editor's
// messages nest a handful of levels; a message nested hundreds of
// thousands of levels deep would exhaust the stack of whatever walks the
// value recursively (copying one does), so the server refuses it unread.
#pragma once

#include <cstddef>
#include <string_view>

namespace scenario::tool::lsp {

// The deepest nesting a message may have.
inline constexpr size_t kDeepestMessage = 128;

// The deepest nesting of arrays and objects in the text, counted up to
// limit + 1 at most: brackets and braces inside strings do not count, nor
// do closing ones without an opening one. The text need not be valid JSON.
[[nodiscard]] size_t nesting_depth(std::string_view json_text, size_t limit = kDeepestMessage);

}  // namespace scenario::tool::lsp
