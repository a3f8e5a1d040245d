// Putting several staged files into place as one set: the three binary
// files of a compile, the two sources of a decompile. The files a set
// replaces are kept under a second name until every new file is in place;
// should one rename fail, the files already renamed are taken back, so the
// directory holds the whole earlier set again, and only then is the failure
// reported.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "io/file_replace.h"

namespace scenario {

// Renames every staged file over its target, one right after the other,
// with interruptions held back, so that none comes between two renames.
// Returns nothing when all are in place. Otherwise the message names the
// file that could not be replaced and why; the earlier files are back in
// place and the new ones removed, and should one of them not go back the
// message goes on to say what that name now holds. Afterwards no file is
// staged any more.
[[nodiscard]] std::optional<std::string> commit_set(std::vector<StagedFile>& files);

}  // namespace scenario
