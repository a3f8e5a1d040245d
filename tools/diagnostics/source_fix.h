// A mend of a diagnostic as plain data: the edits of the source text that
// make the problem go away, found by the same code that found the problem.
// The language server offers each as a quick fix; `check --fix` applies
// those whose kind keeps the author's intent beyond doubt. Places are the
// diagnostics' own: 1-based lines and byte columns of the text the compiler
// reads.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/diagnostics/outcome.h"

namespace scenario::tool {

// The bytes from column on (length of them, 0 to insert) of one line of
// file replaced by text.
struct TextEdit {
  std::string file;
  int line = 1;
  int column = 1;
  int length = 0;
  std::string text;
};

// What a fix does. Every fix is of one kind, and the kind alone says
// whether `check --fix` may apply it (kFixKinds).
enum class FixKind : uint8_t {
  kSeparator,      // a comma written, a space before a comma taken out
  kKeyword,        // a misspelt keyword written as the keyword, where it stands
  kHeader,         // a misspelt header written as the header, where it stands
  kMissingHeader,  // the missing header put in above the first record
  kAsStored,       // a value written as the compile already stores it: the compiled files stay the same
  kInRange,        // a value outside its range written as the nearest in range, or as what is kept of it
  kUnstored,       // a value the compile does not keep written as 0: the other field may be the slip
  kMultiple,       // a refused value written as the nearest multiple of its step
  kMove,           // an object in a taken cell moved to a free cell
  kSort,           // records put in order: whole lines move
};

struct FixKindInfo {
  FixKind kind;
  std::string_view what;  // the kind in the author's words
  // `check --fix` applies it: it changes only how the author's intent is
  // written, never what the intent is. Otherwise it stays a quick fix of
  // the editor, for the author to choose.
  bool by_check_fix;
};

// Every kind, in the order of the enumeration. A fix that writes a value the
// author did not write (a clamp, a multiple, a free cell) or moves lines
// could be the wrong mend of a slip: the warning would go and a second wrong
// value stay, unreported. Only the editor offers those.
inline constexpr FixKindInfo kFixKinds[] = {
    {FixKind::kSeparator, "a separator", true},
    {FixKind::kKeyword, "a misspelt keyword", true},
    {FixKind::kHeader, "a misspelt header", true},
    {FixKind::kMissingHeader, "the missing header", true},
    {FixKind::kAsStored, "a value written as it is stored", true},
    {FixKind::kInRange, "a value outside its range", false},
    {FixKind::kUnstored, "a value that is not stored", false},
    {FixKind::kMultiple, "a refused value off its step", false},
    {FixKind::kMove, "an object moved to a free cell", false},
    {FixKind::kSort, "records put in order", false},
};

[[nodiscard]] const FixKindInfo& fix_kind_info(FixKind kind);

struct Fix {
  std::string title;  // what the fix does, in the author's words, with the value it writes
  std::vector<TextEdit> edits;
  FixKind kind = FixKind::kSort;  // one made without a kind is left to the editor

  // `check --fix` applies it (its kind's property).
  [[nodiscard]] bool by_check_fix() const { return fix_kind_info(kind).by_check_fix; }
};

// One edit of a field: the field at line and column, length bytes long,
// written as text.
[[nodiscard]] Fix field_fix(FixKind kind, std::string title, const std::string& file, int line, int column, int length,
                            std::string text);

// The byte offset of a 1-based line and column in text, lines ended as the
// field reader ends them (CR LF, LF or a bare CR); clamped to the line's end.
[[nodiscard]] size_t offset_of_place(std::string_view text, int line, int column);

// The line end the text uses: its first CR LF, LF or CR; CR LF when it has none.
[[nodiscard]] std::string_view line_end_of(std::string_view text);

// The text with the edits of file applied (edits of other files are left
// out). Fails with kUsage when two edits overlap or touch the same place:
// the message names the lines of both.
[[nodiscard]] Result<std::string> apply_edits(std::string_view text, const std::string& file,
                                              const std::vector<TextEdit>& edits);

}  // namespace scenario::tool
