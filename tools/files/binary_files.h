// Compiled files as the tool reads them: a scenario file (.sim), a track
// file (.dat) or a line profile file (_linea.dat), refused from its size
// before it is read when it cannot be one, and decoded with its kind told
// from its name and structure.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "compiler/route_model.h"
#include "io/file_bytes.h"

namespace scenario::tool {

// A binary file decoded, with the kind told from its name and structure.
struct BinaryFile {
  std::variant<ScenarioTable, TrackGrid, LineProfile> content;
  std::string note;  // set when the name and the structure disagree
};

// Decodes the bytes as the kind the name says (".sim", "_linea.dat",
// ".dat"); a ".dat" file whose structure fits only the other kind is
// decoded as that kind, with a note. Empty, with error, when the bytes are
// no file of the kinds that fit.
struct DecodedFile {
  std::optional<BinaryFile> file;
  std::string error;
};
DecodedFile decode_binary_file(const std::string& path, std::string_view bytes);

// As decode_binary_file, refusing too a file whose size no file of its kind
// can have (what the dump reads).
DecodedFile decode_binary_file_of_fitting_size(const std::string& path, std::string_view bytes);

// The bytes of a binary file, refused unread when larger than any file of
// the kinds its name allows (see decode_binary_file) can be.
[[nodiscard]] FileBytes read_binary_file(const std::string& path);

// The scenario file beside a track file (the same name with ".sim"), when
// there is one and it decodes.
std::optional<ScenarioTable> scenario_beside(const std::string& track_path);

}  // namespace scenario::tool
