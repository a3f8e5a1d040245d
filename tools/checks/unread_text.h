// The text of a source that no record reads, as the linter's walk of
// sections and records (compiler/source_walk.h) meets it. Every field the
// walk hands out is read into a record, is a header, is a separator (a
// field holding "-" that the scanner passes over at the start of a line),
// holds nothing (spaces, or nothing between two commas), or is unread:
//   - a line whose first field opens no record of its part of the source
//     (warning 322), from that field on;
//   - text after a record's last field or after a header on its line
//     (warning 323), from the end of that field on, so ", FS" after a
//     station's name is named with its comma.
// One warning stands for the unread fields of a line that follow one
// another, and its length covers them. A field that another warning
// already names (a near miss, a record out of place, a keyword that is the
// text's last field, a curve without the plan) is not named again, nor is
// what follows it on its line; nor is text after a record whose slip (a
// space before a comma, a comma missing after its keyword, too few values)
// is named, since mending the slip brings that text back into the record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "compiler/field_reader.h"
#include "compiler/source_formats.h"
#include "compiler/source_walk.h"
#include "tools/diagnostics/diagnostics.h"

namespace scenario::tool {

class UnreadText {
 public:
  UnreadText(const std::string& file, SourceKind kind, const DiagnosticSink& found)
      : file_(file), kind_(kind), found_(found) {}

  // A keyword opens a record: the unread fields before it are named.
  void record_begins() { flush(); }
  // What the walk reads, in the order it reads it. last: the record's last
  // field (null when it has none); slip: a warning names a slip of the
  // record that puts what follows it out of step.
  void record_read(const Field& keyword, const formats::RecordFormat& format, const Field* last, bool slip);
  void header_read(const Field& header);
  // A field holding "-": a separator at the start of a line (or after
  // another one), unread text after a record or a header.
  void separator(const Field& f, SourcePart part);
  // A field that opens no record and is no header. told: another warning
  // already names it.
  void unread(const Field& f, SourcePart part, bool told);
  // The walk is over: the last unread fields are named.
  void finish() { flush(); }

 private:
  // The last thing read on a line: where it ends and what it was.
  enum class Kind : uint8_t { kSeparator, kRecord, kHeader };
  struct Reach {
    int line = 0;  // 0: nothing read yet
    uint64_t end = 0;  // the column just after it; 0 when not known
    Kind kind = Kind::kSeparator;
    bool slip = false;
    std::string name;  // the record's keyword or the header
    std::string last;  // the record's last field
    bool last_is_text = false;
    const formats::RecordFormat* format = nullptr;
  };
  // Unread fields that follow one another on a line.
  struct Run {
    int line = 0;
    uint64_t start = 0, end = 0;  // columns; 0 when not known
    bool after_read = false;  // after a record or a header on the line
    bool told = false;
    std::string first;
    size_t more = 0;  // unread fields after the first
    SourcePart part = SourcePart::kTrain;
    Reach after;
  };

  void reached(Reach r);
  void flush();
  [[nodiscard]] std::string part_name(SourcePart part) const;

  std::string file_;
  SourceKind kind_;
  const DiagnosticSink& found_;
  Reach reach_;
  std::optional<Run> run_;
};

}  // namespace scenario::tool
