// What a round of `scenario watch` leaves behind, as a value to compare with
// the round before: the bytes of the three compiled files, of the driver
// documents when they are asked for, and of the page's data when the page is
// served. A round says "no change in the outcome" only when its diagnostics
// and this fingerprint are those of the round before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/diagnostics/outcome.h"
#include "tools/session/compile_run.h"

namespace scenario::tool {

// FNV-1a, 64 bits, continued from h over the bytes.
inline constexpr std::uint64_t kFnvStart = 14695981039346656037ull;
[[nodiscard]] constexpr std::uint64_t fnv1a(std::uint64_t h, const char* bytes, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    h ^= static_cast<unsigned char>(bytes[i]);
    h *= 1099511628211ull;
  }
  return h;
}

struct RoundFingerprint {
  std::uint64_t files = 0;      // the compiled files' names and bytes, with the compile's outcome
  std::uint64_t documents = 0;  // the driver documents' names and bytes; 0 when not asked for
  std::uint64_t page = 0;       // the page's data; 0 when not served
  bool operator==(const RoundFingerprint&) const = default;
};

// The fingerprint of a round's compile, whether or not its files were
// written (a round without --out still tells a change of what it would
// write). page_data is null when the page is not served.
[[nodiscard]] RoundFingerprint round_fingerprint(const Result<CompileRun>& run, bool documents,
                                                 const std::string* page_data);

}  // namespace scenario::tool
