// The linter over generated sources: every byte of every line is read into
// a record, is skipped before "[generale]", belongs to a header or a
// separator, is a space or a comma between fields, or lies in the span of a
// warning; and the warnings of unread text stand only on lines where a slip
// was written. The sources are made of the field table's records with slips
// drawn from small tables: keywords no record has, text after a record or a
// header, blank lines, prose before "[generale]", headers and separators.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "compiler/error_codes.h"
#include "compiler/field_reader.h"
#include "compiler/record_scanner.h"
#include "compiler/source_formats.h"
#include "compiler/source_walk.h"
#include "tools/checks/source_lint.h"

namespace scenario::tool {
namespace {

// A small generator of its own, so that a seed gives the same source on
// every platform.
class Draw {
 public:
  explicit Draw(uint64_t seed) : state_(seed * 2654435761u + 1) {}
  size_t below(size_t n) {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<size_t>(state_ >> 33) % n;
  }
  bool chance(size_t percent) { return below(100) < percent; }
  template <class T, size_t N>
  const T& one_of(const T (&table)[N]) {
    return table[below(N)];
  }

 private:
  uint64_t state_;
};

// Words that hold no keyword of any part and are no near miss of one.
constexpr const char* kStrayKeywords[] = {"limite", "rallent", "nota", "autore, Rossi", "galleria", "Binario 3", "km 12",
                                          "xq"};
// Text left after a record or a header.
constexpr const char* kTrailing[] = {", FS", " 5", ", nota bene", ", 12, 7", ", -3", ",bis", ",  Rossi  "};
// What a line may end with and still be read in full.
constexpr const char* kHarmlessEnds[] = {"", "", "", "   ", ",", ", ,  ,"};
constexpr const char* kProse[] = {"Linea di prova, autore Rossi", "velocita 100 km/h e pendenza 3, nota",
                                  "[intestazione]", "", "   ", "Note: segnale, 1800, 2"};
constexpr const char* kSeparators[] = {"--------", "-- salita --", "- - -"};

struct Generated {
  std::string text;
  std::set<int> slips;  // lines where text no record reads was written
};

std::string record_line(const formats::RecordFormat& format, Draw& draw) {
  std::string s(format.keyword.written);
  for (const formats::FieldFormat& field : format.fields) {
    s += draw.chance(50) ? ", " : (draw.chance(50) ? "," : ",   ");
    if (field.type == formats::FieldType::kText)
      s += draw.chance(50) ? "San Lupo Terme" : "(P.12)";
    else
      s += std::to_string(draw.below(250));
  }
  return s;
}

Generated generate(SourceKind kind, uint64_t seed) {
  Draw draw(seed);
  Generated g;
  int line = 0;
  auto add = [&](const std::string& s, bool slip) {
    g.text += s + "\r\n";
    ++line;
    if (slip) g.slips.insert(line);
  };
  for (size_t i = draw.below(4); i > 0; --i) add(draw.one_of(kProse), false);
  add(draw.chance(80) ? "[generale]" : "[generale]" + std::string(draw.one_of(kTrailing)), false);
  if (g.text.find("[generale],") != std::string::npos) g.slips.insert(line);
  const std::string_view headers_line[] = {"[curve]", "[pendenze]", "[cartelli]", "[varie]", "[fine]"};
  const std::string_view headers_train[] = {"[vel_limite]", "[stazioni]", "[segnali]", "[varie]", "[fine]"};
  auto parts = kind == SourceKind::kLine
                   ? std::vector<std::span<const formats::RecordFormat>>{formats::general_records(),
                                                                         formats::line_records()}
                   : std::vector<std::span<const formats::RecordFormat>>{formats::train_records()};
  for (size_t p = 0; p < parts.size(); ++p) {
    // The line source's general section ends at its first header.
    if (p == 1) add(std::string(draw.one_of(headers_line)), false);
    for (size_t i = 3 + draw.below(12); i > 0; --i) {
      const size_t what = draw.below(100);
      if (what < 8) {
        add(draw.chance(50) ? "" : "    ", false);
      } else if (what < 14) {
        add(draw.one_of(kSeparators), false);
      } else if (what < 20 && p + 1 == parts.size()) {
        const std::string_view h = kind == SourceKind::kLine ? draw.one_of(headers_line) : draw.one_of(headers_train);
        const bool slip = draw.chance(30);
        add(std::string(h) + (slip ? draw.one_of(kTrailing) : ""), slip);
      } else {
        const formats::RecordFormat& format = parts[p][draw.below(parts[p].size())];
        std::string s = record_line(format, draw);
        bool slip = false;
        if (draw.chance(15)) {
          s.replace(0, format.keyword.written.size(), draw.one_of(kStrayKeywords));
          slip = true;
        }
        if (draw.chance(15)) {
          s += draw.one_of(kTrailing);
          slip = true;
        } else {
          s += draw.one_of(kHarmlessEnds);
        }
        add(s, slip);
      }
    }
  }
  if (draw.chance(20)) {
    // The text's last field, after a record, without a line end.
    const formats::RecordFormat& format = parts.back()[0];
    g.text += record_line(format, draw) + ", FS";
    g.slips.insert(line + 1);
  } else {
    add("[fine]", false);
  }
  return g;
}

// The places the walk of the source reads: records, what is skipped before
// "[generale]", headers and separators at the start of a line.
struct Covered {
  std::vector<std::vector<bool>> lines;
  int last_line = 0;
  bool only_separators = true;  // every field before on the line is a separator

  void mark(const Field& f) {
    if (f.line < 1 || f.column < 1) return;
    std::vector<bool>& l = lines.at(static_cast<size_t>(f.line - 1));
    for (size_t i = 0; i < f.text.size(); ++i) l.at(static_cast<size_t>(f.column - 1) + i) = true;
  }
  void seen(const Field& f, bool separator) {
    if (f.line != last_line) only_separators = true;
    last_line = f.line;
    only_separators = only_separators && separator;
  }
  void separator(const Field& f) {
    if (f.line != last_line || only_separators) mark(f);
    seen(f, true);
  }
  void skipped(const Field& f) { mark(f); }
  void general_header(const Field& f) {
    mark(f);
    seen(f, false);
  }
  void record(const Field& keyword, const formats::RecordFormat&, SourcePart) {
    mark(keyword);
    seen(keyword, false);
  }
  bool value(Field&& f, size_t) {
    mark(f);
    seen(f, false);
    return true;
  }
  void candidate(const Field& f, SourcePart, bool opened) {
    if (opened) return;
    if (is_section_header(f.text)) {
      mark(f);
      seen(f, false);
    } else if (f.text.find('-') != std::string::npos) {
      separator(f);
    } else if (f.text.find_first_not_of(' ') != std::string::npos) {
      seen(f, false);
    }
  }
  void replaced(const Field& f, SourcePart) { separator(f); }
  void dropped(const Field& f, SourcePart) {
    if (is_section_header(f.text)) mark(f);
  }
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = text.find("\r\n", start);
    out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return out;
}

TEST(UnreadTextProperty, EveryByteOfEveryLineIsAccountedFor) {
  for (const SourceKind kind : {SourceKind::kLine, SourceKind::kTrain}) {
    for (uint64_t seed = 1; seed <= 300; ++seed) {
      const Generated g = generate(kind, seed);
      SCOPED_TRACE((kind == SourceKind::kLine ? "line source, seed " : "train source, seed ") + std::to_string(seed) +
                   "\n" + g.text);
      const std::vector<std::string> lines = lines_of(g.text);
      Covered covered;
      for (const std::string& l : lines) covered.lines.emplace_back(l.size(), false);
      FieldReader reader(g.text);
      walk_source(reader, kind, true, covered);

      const std::vector<Diagnostic> found = kind == SourceKind::kLine
                                                ? lint_line_source("l.txt", g.text, LintOptions{})
                                                : lint_train_source("t-.txt", g.text, LintOptions{});
      for (const Diagnostic& d : found) {
        ASSERT_GE(d.line, 1) << format_diagnostic(d);
        if (d.code == error::kUnreadLine || d.code == error::kTextAfterRecord) {
          EXPECT_TRUE(g.slips.contains(d.line)) << "no slip on that line: " << format_diagnostic(d);
        }
        EXPECT_NE(d.code, error::kNearKeyword) << "the generator's slips are no near misses";
        std::vector<bool>& l = covered.lines.at(static_cast<size_t>(d.line - 1));
        for (int i = 0; i < d.length; ++i) l.at(static_cast<size_t>(d.column - 1 + i)) = true;
      }
      for (size_t n = 0; n < lines.size(); ++n)
        for (size_t i = 0; i < lines[n].size(); ++i)
          if (lines[n][i] != ' ' && lines[n][i] != ',') {
            EXPECT_TRUE(covered.lines[n][i]) << "line " << n + 1 << ", column " << i + 1 << " is accounted for by "
                                             << "nothing: " << lines[n];
          }
    }
  }
}

}  // namespace
}  // namespace scenario::tool
