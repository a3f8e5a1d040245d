// A source text as an editor holds it and as the compiler reads it. The
// editor sends UTF-8 and counts columns in UTF-16 code units; the compiler
// reads Windows-1252 bytes and counts columns in bytes. Each character of
// the editor's text becomes exactly one byte (a character the code page
// lacks becomes "?", as saving it in that code page would write it), so a
// byte column and a character column are the same number, and only the
// step from characters to UTF-16 code units needs the text itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace scenario::tool::lsp {

// A place in the editor's terms: 0-based line and UTF-16 code unit.
struct Position {
  int line = 0;
  int character = 0;
  bool operator==(const Position&) const = default;
};

struct Range {
  Position start;
  Position end;
  bool operator==(const Range&) const = default;
};

class SourceText {
 public:
  explicit SourceText(std::string utf8 = {});
  // A text read from a file, whose bytes are the compiler's as they are.
  [[nodiscard]] static SourceText from_cp1252(std::string bytes);

  [[nodiscard]] const std::string& utf8() const { return data_->utf8; }
  // The bytes the compiler reads.
  [[nodiscard]] const std::string& cp1252() const { return data_->cp1252; }

  // Lines are ended by CR LF, a bare LF or a bare CR, as the field reader
  // ends them; the count includes the line after the last line end.
  [[nodiscard]] size_t line_count() const { return data_->cp1252_lines.size(); }

  // The byte offset in cp1252() of a 1-based line and byte column as the
  // compiler reports them; clamped to the line's end, and to the text's end
  // for a line beyond the last.
  [[nodiscard]] size_t offset_of(int line, int column) const;
  // The 1-based line and column of a byte offset of cp1252().
  [[nodiscard]] std::pair<int, int> line_column_of(size_t offset) const;

  // The editor's position of a byte offset of cp1252(), and back. A
  // position inside a surrogate pair or beyond its line's end is taken to
  // the nearest character before it, or to the line's end.
  [[nodiscard]] Position position_of(size_t offset) const;
  [[nodiscard]] size_t offset_of(const Position& p) const;

  // The bytes of one 0-based line of cp1252(), without its line end.
  [[nodiscard]] std::string_view line_bytes(size_t line) const;

 private:
  struct Line {
    size_t begin = 0;  // where the line starts
    size_t end = 0;    // where its line end starts
  };
  // A text and where its lines start: 4 bytes a line, whatever the lines
  // hold. The offsets fit: a message is at most 64 MiB, a source file at
  // most 256 MiB; a longer text is refused (std::length_error).
  using Starts = std::vector<uint32_t>;
  struct Data {
    std::string utf8;
    std::string cp1252;
    Starts cp1252_lines;
    Starts utf8_lines;         // only when some character takes two UTF-16 units
    bool all_one_unit = true;  // every character is one UTF-16 code unit
  };

  static Starts split(std::string_view text);
  static Line line_at(const Starts& starts, std::string_view text, size_t index);
  static std::shared_ptr<const Data> made(Data d);

  // Shared by every copy: a text never changes once made, and the server
  // hands the text of an open document to every pair it is part of.
  std::shared_ptr<const Data> data_;
};

// The number of bytes of the UTF-8 sequence that starts with this byte (1
// for a byte that starts none).
[[nodiscard]] size_t utf8_sequence_length(unsigned char lead);

}  // namespace scenario::tool::lsp
