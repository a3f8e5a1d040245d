/*
 * Builds source records whose field counts match their format, and writes a source text as CR LF
 * lines. Each section's columns are sized by widths_of over all its records, so every record of a
 * section lines up. The keyword with its comma is padded to the widest keyword plus one. Numbers
 * are right-aligned with two spaces before the widest.
 */
#include "tools/decompile/decompile_writer.h"

#include <algorithm>
#include <stdexcept>

namespace scenario::tool::decompile {

SourceRecord make_record(const formats::RecordFormat& format, std::vector<int64_t> numbers,
                         std::optional<std::string> text, std::optional<std::string> keyword) {
  size_t texts = 0;
  // A format with more than one text field can never match, since a single text is held.
  for (const formats::FieldFormat& f : format.fields) texts += f.type == formats::FieldType::kText;
  if (numbers.size() + texts != format.fields.size() || text.has_value() != (texts == 1))
    throw std::logic_error("a recovered record does not have the fields of its format");
  return SourceRecord{keyword ? *keyword : std::string(format.keyword.written), std::move(numbers), std::move(text)};
}

namespace {

constexpr const char* kLineEnd = "\r\n";

// The widths of a section's columns: the keyword with its comma, then every
// number column.
struct Widths {
  size_t keyword = 0;
  std::vector<size_t> numbers;
};

Widths widths_of(const Section& s) {
  Widths w;
  for (const SourceRecord& r : s.records) {
    w.keyword = std::max(w.keyword, r.keyword.size() + 1);
    // Records of one section may have different counts of numbers; a column's width comes only
    // from the records that reach it.
    if (w.numbers.size() < r.numbers.size()) w.numbers.resize(r.numbers.size(), 0);
    for (size_t i = 0; i < r.numbers.size(); ++i)
      w.numbers[i] = std::max(w.numbers[i], std::to_string(r.numbers[i]).size());
  }
  return w;
}

void pad_to(std::string& out, size_t from, size_t width) {
  // Pads the part written since from up to width; a longer part is left as it is.
  if (out.size() - from < width) out.append(width - (out.size() - from), ' ');
}

}  // namespace

std::string write_source(const SourceText& text) {
  std::string out;
  for (const Section& s : text.sections) {
    out += s.header;
    out += kLineEnd;
    const Widths w = widths_of(s);
    for (const SourceRecord& r : s.records) {
      const size_t start = out.size();
      out += r.keyword;
      out += ',';
      pad_to(out, start, w.keyword);
      for (size_t i = 0; i < r.numbers.size(); ++i) {
        const std::string n = std::to_string(r.numbers[i]);
        // For width 3 and number 7, four spaces and then "7", so every number has at least two
        // spaces before it.
        out.append(w.numbers[i] - n.size() + 2, ' ');
        out += n;
        // The comma follows every number but the last, and the last too when a text follows.
        if (i + 1 < r.numbers.size() || r.text) out += ',';
      }
      if (r.text) {
        out += "  ";
        out += *r.text;
      }
      out += kLineEnd;
    }
  }
  out += "[fine]";
  out += kLineEnd;
  return out;
}

}  // namespace scenario::tool::decompile
