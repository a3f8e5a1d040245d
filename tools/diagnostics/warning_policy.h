// The warnings of the check by their codes (300 to 379 of the one error
// table): which of them lose data and so are errors unless allowed, and the
// author's choice of codes to allow and to deny (--allow, --deny, --werror,
// and the language server's settings). Every surface gets its diagnostics
// from the session, which applies the choice once.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/diagnostics/diagnostics.h"

namespace scenario::tool {

// A code of a warning row of the table (its stage is ErrorStage::kWarning).
[[nodiscard]] bool is_warning_code(int32_t code);

// The slips that lose data: a near-miss keyword whose record is skipped
// (307), a UTF-8 text taken as Windows-1252 (308), a train source with no
// "[generale]" or no record (321). The check gives them as errors.
[[nodiscard]] bool loses_data(int32_t code);

// A diagnostic of the warning code with its severity before any choice:
// an error for the slips that lose data, a warning otherwise.
[[nodiscard]] Diagnostic coded_warning(int32_t code);

struct WarningPolicy {
  std::set<int32_t> allow;  // dropped; a slip that loses data stays as a warning
  std::set<int32_t> deny;   // a warning of these is an error
  bool werror = false;      // every warning is an error

  [[nodiscard]] bool empty() const { return allow.empty() && deny.empty() && !werror; }
};

// The severity a problem of the code has under the policy; empty when it is
// dropped. A code both allowed and denied is denied; --werror raises what
// is left a warning, a slip allowed included.
[[nodiscard]] std::optional<Severity> severity_under(const WarningPolicy& policy, std::optional<int32_t> code,
                                                     Severity severity);

// Applies the policy to a listing: drops what is allowed, raises what is
// denied, and recounts what each "more problems" diagnostic stands for.
void apply_policy(std::vector<Diagnostic>& diagnostics, const WarningPolicy& policy);

// The codes of --allow or --deny words, each a code or a comma list of
// them. A problem names the word: a code that is not in the table, or, when
// allowing, a code the compile records (it cannot be allowed).
struct CodeList {
  std::set<int32_t> codes;
  std::string problem;  // empty when every word is a code that may be given
};
[[nodiscard]] CodeList parse_codes(const std::vector<std::string>& words, bool allowing);

}  // namespace scenario::tool
