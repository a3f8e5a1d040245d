// The sources with the fixes of the session's diagnostics that `scenario
// check --fix` applies: those whose kind keeps the author's intent beyond
// doubt (FixKind, tools/diagnostics/source_fix.h). A diagnostic's first such
// fix is taken; a fix that several diagnostics share is applied once; when
// two fixes would change the same text, none is applied. The other fixes
// are listed as left for the editor, where the author chooses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/diagnostics/outcome.h"
#include "tools/session/source_session.h"

namespace scenario::tool {

// One fix taken or left: where its diagnostic stands, its code and what it
// does.
struct AppliedFix {
  std::string file;
  int line = 0;
  int column = 0;
  std::optional<int32_t> code;
  std::string title;
};

struct FixedSources {
  std::string line;  // the texts as the compiler reads them (Windows-1252)
  std::string train;
  bool line_changed = false;
  bool train_changed = false;
  std::vector<AppliedFix> applied;  // in the order of the diagnostics
  // The fixes offered only in the editor, of the diagnostics that got none
  // applied, each once, in the order of the diagnostics.
  std::vector<AppliedFix> left;
};

// Fails with kUsage, naming both places, when two fixes overlap.
[[nodiscard]] Result<FixedSources> apply_safe_fixes(const SourceSession& session);

}  // namespace scenario::tool
