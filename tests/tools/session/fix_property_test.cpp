// What `check --fix` writes, tried on sources broken at random: a seeded
// generator breaks a record of the built-in sources with one slip of a
// table, and the fixes of the session are applied as the command applies
// them (apply_safe_fixes). A fix of a kind check --fix applies must mend its
// diagnostic, bring no new one, and leave every record outside the text it
// mends compiling as before (and a value written as stored, the compiled
// files as they were); a fix of any other kind leaves the sources as they
// are and is named, with the value it writes, as left for the editor. Every
// kind of fix is met by some slip.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "compiler/field_reader.h"
#include "tests/tools/broken_sources.h"
#include "tools/session/compiled_sources.h"
#include "tools/session/safe_fixes.h"
#include "tools/session/source_session.h"

namespace scenario::tool {
namespace {

using Random = std::mt19937;

// A line of a source: where it starts and its bytes, without its line end.
struct Line {
  size_t at;
  std::string text;
};

std::vector<Line> lines_of(const std::string& text) {
  std::vector<Line> out;
  size_t begin = 0;
  while (begin < text.size()) {
    const size_t end = text.find("\r\n", begin);
    out.push_back({begin, text.substr(begin, end - begin)});
    if (end == std::string::npos) break;
    begin = end + 2;
  }
  return out;
}

size_t pick(Random& random, size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random); }
int between(Random& random, int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

// Where the n-th field of a record line (0 the keyword) starts and ends.
std::pair<size_t, size_t> field_span(const std::string& line, size_t n) {
  size_t at = 0;
  for (size_t i = 0; i < n; ++i) at = line.find(',', at) + 1;
  return {at, std::min(line.find(',', at), line.size())};
}

int64_t field_value(const std::string& line, size_t n) {
  const auto [at, end] = field_span(line, n);
  std::string text = line.substr(at, end - at);
  text.erase(0, text.find_first_not_of(' '));
  return parse_number(text).value_or(0);
}

// The line with its n-th field written as value, its width kept where it can.
std::string with_field(const std::string& line, size_t n, int64_t value) {
  const auto [at, end] = field_span(line, n);
  std::string written = std::to_string(value);
  if (written.size() < end - at) written.insert(0, end - at - written.size(), ' ');
  return line.substr(0, at) + written + line.substr(end);
}

// Prose an author writes above the header; the reading skips it by design.
constexpr std::string_view kProse[] = {
    "Treno 731: numero vetture e massa frenata qui sotto",
    "Corvale - Mirbosco, dati del percorso",
    "velocita massima della linea: 200 km/h (vedi sotto)",
};

// The sources the generator starts from and breaks.
struct Pair {
  std::string line = testing::builtin_source(true);
  std::string train = testing::builtin_source(false);
  std::string& of(bool line_source) { return line_source ? line : train; }
};

// One slip: the records it may break (the lines that start with the
// keyword, or the header line), how it breaks one, the diagnostic it brings
// and the kind of the fix that diagnostic carries.
struct Slip {
  const char* what;
  bool in_line_source;
  std::string_view starts;  // the lines it may break start so
  int32_t code;
  FixKind kind;
  // The line broken; whole lines before it may be added (prose). None when
  // this line cannot take the slip.
  std::function<std::optional<std::string>(const std::vector<Line>& lines, size_t i, Random&)> broken;
  // The fix gives back the text as it was before the slip.
  bool restores = false;
  // The text starts with the author's prose above its header.
  bool prose = false;
};

std::optional<std::string> misspelt(std::string word, Random& random) {
  const size_t at = 1 + pick(random, word.size() - 2);  // never the first or last letter
  switch (between(random, 0, 2)) {
    case 0:
      word.insert(at, 1, word[at]);
      break;
    case 1:
      word.erase(at, 1);
      break;
    default:
      word[at] = static_cast<char>(word[at] == 'x' ? 'y' : 'x');
      break;
  }
  return word;
}

// None to three lines of prose.
std::string prose_above(Random& random) {
  std::string out;
  for (int n = between(random, 0, 3); n > 0; --n) out += std::string(kProse[pick(random, std::size(kProse))]) + "\r\n";
  return out;
}

// The position field moved by a few metres within its 50 m cell.
std::optional<std::string> nudged(const std::vector<Line>& lines, size_t i, Random& random) {
  const int64_t p = field_value(lines[i].text, 1);
  if (p < 100) return std::nullopt;  // at the start of the line a run or object is never snapped
  int delta = between(random, -20, 20);
  if (delta == 0) delta = 7;
  return with_field(lines[i].text, 1, p + delta);
}

const std::vector<Slip>& slips() {
  static const std::vector<Slip> table = {
      {"a comma missing after the keyword", false, "segnale,", 302, FixKind::kSeparator,
       [](const std::vector<Line>& l, size_t i, Random&) {
         std::string t = l[i].text;
         return std::optional<std::string>(t.erase(t.find(','), 1));
       },
       true},
      {"a comma missing after a line keyword", true, "pendenza,", 302, FixKind::kSeparator,
       [](const std::vector<Line>& l, size_t i, Random&) {
         std::string t = l[i].text;
         return std::optional<std::string>(t.erase(t.find(','), 1));
       },
       true},
      {"a space before a comma", false, "stazione,", 301, FixKind::kSeparator,
       [](const std::vector<Line>& l, size_t i, Random& random) -> std::optional<std::string> {
         std::string t = l[i].text;
         std::vector<size_t> commas;  // commas after a number
         for (size_t c = 1; c < t.size(); ++c)
           if (t[c] == ',' && t[c - 1] >= '0' && t[c - 1] <= '9') commas.push_back(c);
         if (commas.empty()) return std::nullopt;
         return t.insert(commas[pick(random, commas.size())], " ");
       },
       true},
      {"a misspelt keyword", false, "", 307, FixKind::kKeyword,
       [](const std::vector<Line>& l, size_t i, Random& random) -> std::optional<std::string> {
         const std::string& t = l[i].text;
         const size_t comma = t.find(',');
         for (std::string_view k : {"segnale", "velocita", "aderenza", "rallentamento", "abbattimento"})
           if (t.substr(0, comma) == k) {
             // Only a doubled letter: any other edit of a short keyword can
             // come as near to another keyword.
             std::string word(k);
             const size_t at = 1 + pick(random, word.size() - 2);
             return word.insert(at, 1, word[at]) + t.substr(comma);
           }
         return std::nullopt;
       },
       true},
      {"a misspelt train header", false, "[generale]", 321, FixKind::kHeader,
       [](const std::vector<Line>&, size_t, Random& random) { return misspelt("[generale]", random); }, true, true},
      {"a misspelt line header", true, "[generale]", 102, FixKind::kHeader,
       [](const std::vector<Line>&, size_t, Random& random) { return misspelt("[generale]", random); }, true, true},
      // An empty line: the line taken out with its line end.
      {"a train source without its header", false, "[generale]", 321, FixKind::kMissingHeader,
       [](const std::vector<Line>&, size_t, Random&) { return std::optional<std::string>(""); }, true, true},
      {"a line source without its header", true, "[generale]", 102, FixKind::kMissingHeader,
       [](const std::vector<Line>&, size_t, Random&) { return std::optional<std::string>(""); }, true, true},
      {"a signal between 50 m marks", false, "segnale,", 311, FixKind::kAsStored, nudged, true},
      {"a speed limit between 50 m marks", false, "velocita,", 311, FixKind::kAsStored, nudged, true},
      {"an adhesion between 50 m marks", false, "aderenza,", 311, FixKind::kAsStored, nudged, true},
      {"a gradient between 50 m marks", true, "pendenza,", 311, FixKind::kAsStored, nudged, true},
      {"a code reduction between 50 m marks", false, "abbattimento,", 311, FixKind::kAsStored, nudged, true},
      {"a speed off the 5 km/h step", false, "velocita,", 312, FixKind::kAsStored,
       [](const std::vector<Line>& l, size_t i, Random& random) {
         return std::optional<std::string>(with_field(l[i].text, 2, field_value(l[i].text, 2) + between(random, 1, 4)));
       }},
      {"a signal time the format reads as 101", false, "segnale,", 313, FixKind::kAsStored,
       [](const std::vector<Line>& l, size_t i, Random& random) -> std::optional<std::string> {
         if (field_value(l[i].text, 2) != 2) return std::nullopt;  // only a left form of 2 keeps a time
         return with_field(l[i].text, 11, between(random, 1, 100));
       }},
      {"a gradient beyond its range", true, "pendenza,", 310, FixKind::kInRange,
       [](const std::vector<Line>& l, size_t i, Random& random) {
         return std::optional<std::string>(with_field(l[i].text, 2, between(random, 156, 400)));
       }},
      {"an adhesion beyond its range", false, "aderenza,", 310, FixKind::kInRange,
       [](const std::vector<Line>& l, size_t i, Random& random) {
         return std::optional<std::string>(with_field(l[i].text, 2, between(random, 256, 900)));
       }},
      {"a signal time a left form other than 2 does not keep", false, "segnale,", 313, FixKind::kUnstored,
       [](const std::vector<Line>& l, size_t i, Random& random) -> std::optional<std::string> {
         if (field_value(l[i].text, 2) == 2) return std::nullopt;
         return with_field(l[i].text, 11, between(random, 1, 255));
       }},
      {"a station off the 50 m step", false, "stazione,", 8, FixKind::kMultiple,
       [](const std::vector<Line>& l, size_t i, Random& random) -> std::optional<std::string> {
         const int64_t p = field_value(l[i].text, 1);
         if (p < 1000) return std::nullopt;
         return with_field(l[i].text, 1, p + between(random, 1, 49));
       }},
      {"a signal in the cell of the one before", false, "segnale,", 16, FixKind::kMove,
       [](const std::vector<Line>& l, size_t i, Random&) -> std::optional<std::string> {
         if (!l[i - 1].text.starts_with("segnale,")) return std::nullopt;
         return with_field(l[i].text, 1, field_value(l[i - 1].text, 1));
       }},
      {"a station before the one above it", false, "stazione,", 319, FixKind::kSort,
       [](const std::vector<Line>& l, size_t i, Random&) -> std::optional<std::string> {
         if (!l[i - 1].text.starts_with("stazione,") || field_value(l[i - 1].text, 1) < 1000) return std::nullopt;
         return with_field(l[i].text, 1, field_value(l[i - 1].text, 1) - 100);
       }},
  };
  return table;
}

SourceSession session_of(const std::string& line, const std::string& train) {
  SourceOptions o;
  o.line_source = "Corvale_Mirbosco_linea.txt";
  o.train_source = "Corvale_Mirbosco_731-.txt";
  return SourceSession::of_texts(o, ScenarioNames{"Corvale_Mirbosco", "731", {}}, line, train);
}

std::map<int32_t, int> codes_of(const SourceSession& s) {
  std::map<int32_t, int> out;
  for (const Diagnostic& d : s.diagnostics()) ++out[d.code.value_or(0)];
  return out;
}

// What one record compiled to: the objects of the cells it placed (their
// kind and values, not the runs the cells belong to) and the scenario
// records it wrote.
struct RecordCompile {
  std::vector<std::tuple<size_t, uint8_t, int16_t, int16_t, int16_t, int16_t, uint8_t>> cells;
  std::vector<std::pair<size_t, ScenarioRecord>> table;
  bool operator==(const RecordCompile&) const = default;
};

// Every record entered, by its file and the line of its keyword.
std::map<std::pair<SourceKind, int>, RecordCompile> records_of(const Compiled& c) {
  std::map<std::pair<SourceKind, int>, RecordCompile> out;
  auto place = [&](int32_t r) -> RecordCompile& {
    const RecordRead& read = c.records.at(static_cast<size_t>(r));
    return out[{read.at.file, read.at.line}];
  };
  for (size_t r = 0; r < c.records.size(); ++r) place(static_cast<int32_t>(r));
  const Provenance& p = c.model.provenance;
  for (size_t i = 0; i < p.cells.size() && i < c.model.grid.size(); ++i) {
    if (p.cells[i].record < 0 || p.cells[i].by_pass) continue;
    const TrackCell& t = c.model.grid[i];
    place(p.cells[i].record).cells.emplace_back(i, t.kind, t.value1, t.value2, t.value3, t.value4, t.timer);
  }
  for (size_t i = 0; i < p.table.size(); ++i)
    if (p.table[i] >= 0) place(p.table[i]).table.emplace_back(i, c.model.table[i]);
  return out;
}

// The lines of the broken text an applied fix rewrote, and the lines it
// put in above a line.
struct Mended {
  std::set<int> rewritten;
  std::map<int, int> inserted;  // line: how many lines went in above it

  // Where a line of the broken text stands in the mended one.
  int moved(int line) const {
    int by = 0;
    for (const auto& [above, n] : inserted)
      if (above <= line) by += n;
    return line + by;
  }
};

Mended mended_span(const std::vector<AppliedFix>& applied, const SourceSession& broken, bool line_source) {
  Mended out;
  const std::string& file = line_source ? broken.options().line_source : broken.options().train_source;
  for (const Diagnostic& d : broken.diagnostics())
    for (const Fix& f : d.fixes) {
      if (!f.by_check_fix() ||
          std::none_of(applied.begin(), applied.end(), [&](const AppliedFix& a) { return a.title == f.title; }))
        continue;
      for (const TextEdit& e : f.edits) {
        if (e.file != file) continue;
        if (e.column == 1 && e.length == 0 && e.text.ends_with('\n'))
          out.inserted[e.line] += static_cast<int>(std::count(e.text.begin(), e.text.end(), '\n'));
        else
          out.rewritten.insert(e.line);
      }
    }
  return out;
}

TEST(FixProperty, CheckFixMendsOnlyWhatKeepsTheIntentAndTheEditorOffersTheRest) {
  constexpr int kCasesPerSlip = 3;
  std::set<FixKind> kinds_met;
  for (size_t s = 0; s < slips().size(); ++s) {
    const Slip& slip = slips()[s];
    Random random(static_cast<Random::result_type>(1000 + s));
    int cases = 0;
    for (int attempt = 0; attempt < 50 && cases < kCasesPerSlip; ++attempt) {
      Pair original;
      std::string& own = original.of(slip.in_line_source);
      if (slip.prose) own.insert(0, prose_above(random));
      const std::vector<Line> lines = lines_of(own);
      std::vector<size_t> candidates;
      for (size_t i = 1; i < lines.size(); ++i)
        if (lines[i].text.starts_with(slip.starts)) candidates.push_back(i);
      if (slip.starts == "[generale]")  // the first header, below the prose
        candidates.assign(1, static_cast<size_t>(std::find_if(lines.begin(), lines.end(),
                                                              [](const Line& l) { return l.text == "[generale]"; }) -
                                                 lines.begin()));
      const size_t i = candidates[pick(random, candidates.size())];
      const std::optional<std::string> broken_line = slip.broken(lines, i, random);
      if (!broken_line || *broken_line == lines[i].text) continue;
      ++cases;
      Pair broken = original;
      broken.of(slip.in_line_source)
          .replace(lines[i].at, lines[i].text.size() + (broken_line->empty() ? 2 : 0), *broken_line);
      SCOPED_TRACE(std::string(slip.what) + ": line " + std::to_string(i + 1) + " written \"" + *broken_line + "\"");

      const SourceSession before = session_of(broken.line, broken.train);
      const auto slipped = std::find_if(before.diagnostics().begin(), before.diagnostics().end(),
                                        [&](const Diagnostic& d) { return d.code == slip.code && !d.fixes.empty(); });
      ASSERT_NE(slipped, before.diagnostics().end()) << "no fix for code " << slip.code;
      EXPECT_EQ(slipped->fixes.front().kind, slip.kind) << slipped->fixes.front().title;
      kinds_met.insert(slipped->fixes.front().kind);
      // Every fix offered is titled with the value it writes.
      for (const Diagnostic& d : before.diagnostics())
        for (const Fix& f : d.fixes)
          if (f.edits.size() == 1 && parse_number(f.edits[0].text) && !f.edits[0].text.empty()) {
            EXPECT_NE(f.title.find(f.edits[0].text), std::string::npos) << f.title;
          }

      const Result<FixedSources> fixed = apply_safe_fixes(before);
      ASSERT_TRUE(fixed.ok()) << fixed.failure().message;
      const FixedSources& f = fixed.value();
      if (!fix_kind_info(slip.kind).by_check_fix) {
        EXPECT_EQ(f.line, broken.line);
        EXPECT_EQ(f.train, broken.train);
        EXPECT_TRUE(f.applied.empty());
        EXPECT_TRUE(std::any_of(f.left.begin(), f.left.end(),
                                [&](const AppliedFix& a) { return a.title == slipped->fixes.front().title; }));
        continue;
      }
      const SourceSession after = session_of(f.line, f.train), unbroken = session_of(original.line, original.train);
      // The diagnostic mended, and none that neither the broken text nor
      // the text before the slip had.
      const std::map<int32_t, int> had = codes_of(before), had_before_slip = codes_of(unbroken), has = codes_of(after);
      EXPECT_EQ(has.count(slip.code), 0u);
      for (const auto& [code, n] : has) {
        const auto broken_had = had.find(code), unbroken_had = had_before_slip.find(code);
        EXPECT_LE(n, std::max(broken_had == had.end() ? 0 : broken_had->second,
                              unbroken_had == had_before_slip.end() ? 0 : unbroken_had->second))
            << "code " << code;
      }
      if (slip.restores) {
        EXPECT_TRUE(f.line == original.line && f.train == original.train);
      }
      if (slip.kind == FixKind::kAsStored) {
        EXPECT_TRUE(compiled_bytes(after.compiled()) == compiled_bytes(before.compiled()))
            << "the compiled files changed";
      }

      // Every record outside the lines the fix rewrote compiles as it did
      // before the slip: the slip takes or puts back a line where the fix
      // puts one in or takes one out, so the lines of the two texts are
      // numbered alike.
      const Mended span = mended_span(f.applied, before, slip.in_line_source);
      std::set<int> rewritten;
      for (const int l : span.rewritten) rewritten.insert(span.moved(l));
      const SourceKind file = slip.in_line_source ? SourceKind::kLine : SourceKind::kTrain;
      const auto was = records_of(unbroken.compiled()), now = records_of(after.compiled());
      for (const auto& [at, record] : was) {
        if (at.first == file && rewritten.count(at.second)) continue;
        const auto found = now.find(at);
        ASSERT_NE(found, now.end()) << "the record of line " << at.second << " is gone";
        EXPECT_TRUE(found->second == record) << "the record of line " << at.second << " compiles otherwise";
      }
      EXPECT_EQ(now.size(), was.size()) << "records came in or went";
    }
    EXPECT_EQ(cases, kCasesPerSlip) << slip.what << ": the generator found too few records to break";
  }
  for (const FixKindInfo& k : kFixKinds)
    EXPECT_EQ(kinds_met.count(k.kind), 1u) << "no slip brings a fix of the kind " << k.what;
}

}  // namespace
}  // namespace scenario::tool
