// The read-on's compiles, each taken up again just before the record the
// one before it refused first, against the same compiles made from the
// start of both texts with the same records left out: every round of the
// series must be the same compile (model, records entered, errors recorded,
// outcome), and so are the check's read-on model and the records it leaves
// out. The sources are the built-in ones broken in many ways at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/error_table.h"
#include "scenario/builtin_texts.h"
#include "scenario/text_file.h"
#include "tools/session/check_sources.h"
#include "tools/session/compiled_sources.h"

namespace scenario::tool {
namespace {

// The text with added written after the n-th line (from 1) that starts with
// prefix; with n 0, after every such line up to `times` of them.
std::string after_line(const std::string& text, std::string_view prefix, int n, const std::string& added,
                       int times = 1) {
  std::string out;
  size_t at = 0;
  int seen = 0, done = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    const std::string_view line(text.data() + at, end - at);
    out.append(line);
    if (line.starts_with(prefix)) {
      ++seen;
      if ((n == 0 || seen == n) && done < times) {
        out += added.empty() ? std::string(line) : added + "\r\n";
        ++done;
      }
    }
    at = end;
  }
  return out;
}

// Each mutation adds one line after the n-th line starting with a prefix;
// an empty line is a copy of that one.
struct Added {
  std::string_view prefix;
  int n;
  std::string line;
  int times = 1;
};

std::string mutated(std::string text, const std::vector<Added>& mutations) {
  for (const Added& a : mutations) text = after_line(text, a.prefix, a.n, a.line, a.times);
  return text;
}

const std::string& builtin_line() {
  static const std::string text = encode_lines(builtin_line_text());
  return text;
}

const std::string& builtin_train() {
  static const std::string text = encode_lines(builtin_train_text());
  return text;
}

CompileRequest request(const std::string& line, const std::string& train, std::vector<SourceLocation> left_out = {}) {
  return CompileRequest{line, train, "Corvale_Mirbosco", "731", std::move(left_out)};
}

// The check's choice of the next record to leave out: the first error
// recorded inside a record, the cab-code placement's aside.
std::optional<ErrorEvent> first_refusal(const Compiled& c) {
  for (const ErrorEvent& e : c.errors) {
    const std::optional<ErrorInfo> info = error_info(e.code);
    if (e.where && (!info || info->stage != ErrorStage::kCabCodePass)) return e;
  }
  return std::nullopt;
}

bool same_place(const SourceLocation& a, const SourceLocation& b) {
  return a.file == b.file && a.line == b.line && a.column == b.column;
}

bool same_place(const std::optional<SourceLocation>& a, const std::optional<SourceLocation>& b) {
  return a.has_value() == b.has_value() && (!a || same_place(*a, *b));
}

// Every plan point, folded into one number (FNV-1a over types and values).
uint64_t plan_print(const LineProfile& p) {
  uint64_t h = 1469598103934665603ull;
  auto fold = [&](const void* bytes, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char*>(bytes)[i]) * 1099511628211ull;
  };
  p.walk([&](int32_t m, const PlanElement& x, const PlanElement& y) {
    fold(&m, sizeof m);
    for (const PlanElement* e : {&x, &y}) {
      fold(&e->type, sizeof e->type);
      fold(&e->value, sizeof e->value);
    }
  });
  return h;
}

// What differs between two compiles; empty when they are the same.
std::string difference(const Compiled& a, const Compiled& b) {
  const RouteModel &m = a.model, &n = b.model;
  if (m.ErrorCode != n.ErrorCode || m.ErrorPosition != n.ErrorPosition) return "ErrorCode or ErrorPosition";
  if (m.grid_end != n.grid_end || m.profile_end != n.profile_end || m.with_profile != n.with_profile) return "sizes";
  if (m.grid != n.grid) return "track grid";
  if (m.table != n.table) return "scenario table";
  if (m.provenance.cells != n.provenance.cells || m.provenance.table != n.provenance.table ||
      m.provenance.current != n.provenance.current)
    return "provenance";
  if (m.montagna_starts != n.montagna_starts || m.montagna_ends != n.montagna_ends ||
      m.montagna_count != n.montagna_count)
    return "montagne";
  if (m.current_field != n.current_field || m.route_name != n.route_name || m.train_number != n.train_number)
    return "names or current field";
  if (m.profile.last() != n.profile.last() || plan_print(m.profile) != plan_print(n.profile)) return "plan";
  if (a.records.size() != b.records.size()) return "number of records entered";
  for (size_t i = 0; i < a.records.size(); ++i) {
    const RecordRead &r = a.records[i], &s = b.records[i];
    bool same = same_place(r.at, s.at) && r.keyword == s.keyword && r.fields.size() == s.fields.size();
    for (size_t f = 0; same && f < r.fields.size(); ++f)
      same = r.fields[f].line == s.fields[f].line && r.fields[f].column == s.fields[f].column &&
             r.fields[f].length == s.fields[f].length;
    if (!same) return "record entered " + std::to_string(i);
  }
  if (a.errors.size() != b.errors.size()) return "number of errors";
  for (size_t i = 0; i < a.errors.size(); ++i) {
    const ErrorEvent &e = a.errors[i], &f = b.errors[i];
    bool same = e.code == f.code && e.position == f.position && same_place(e.where, f.where) && e.record == f.record &&
                same_place(e.value_at, f.value_at) && e.detail == f.detail && e.record_index == f.record_index &&
                e.field_failure.has_value() == f.field_failure.has_value();
    if (same && e.field_failure)
      same = e.field_failure->format == f.field_failure->format && e.field_failure->index == f.field_failure->index &&
             e.field_failure->found == f.field_failure->found && e.field_failure->why == f.field_failure->why;
    if (!same) return "error " + std::to_string(i) + " (code " + std::to_string(e.code) + ")";
  }
  if (a.result.end != b.result.end || a.result.failed_check != b.result.failed_check) return "outcome";
  return {};
}

struct Broken {
  const char* what;
  std::string line;
  std::string train;
  size_t at_least_refused;  // the case must make the read-on leave out this many records
};

// Runs the series as the check does, up to its 100 refused records, and
// holds every round against the compile from the start; then the check's
// own read-on against the last round. Gives the codes of the refusals.
std::vector<int32_t> holds_every_round(const Broken& b) {
  ReadOnCompiles rounds(request(b.line, b.train));
  std::vector<SourceLocation> left_out;
  std::vector<int32_t> codes;
  Compiled round;
  rounds.next(left_out, round);
  while (true) {
    const Compiled reference = compile_pair(request(b.line, b.train, left_out));
    const std::string diff = difference(round, reference);
    EXPECT_EQ(diff, "") << "round " << left_out.size();
    if (!diff.empty()) break;
    const std::optional<ErrorEvent> refusal = first_refusal(round);
    if (!refusal || left_out.size() >= 100 || refusal->record_index < 0) break;
    if (std::any_of(left_out.begin(), left_out.end(), [&](const SourceLocation& l) { return same_place(l, *refusal->where); }))
      break;
    if (error_info(refusal->code) && error_info(refusal->code)->stage == ErrorStage::kNoGrid) break;
    codes.push_back(refusal->code);
    left_out.push_back(*refusal->where);
    rounds.next(left_out, round);
  }
  EXPECT_GE(codes.size(), b.at_least_refused);

  const CheckInput in{.line_file = "l_linea.txt", .train_file = "l_1-.txt", .line_bytes = b.line,
                      .train_bytes = b.train, .route = "Corvale_Mirbosco", .train = "731"};
  const Analysis analysis = analyse_sources(in);
  EXPECT_EQ(analysis.left_out.size(), left_out.size());
  for (size_t i = 0; i < std::min(left_out.size(), analysis.left_out.size()); ++i)
    EXPECT_TRUE(same_place(analysis.left_out[i], left_out[i])) << "left out " << i;
  EXPECT_EQ(difference(analysis.read_on_model(), compile_pair(request(b.line, b.train, left_out))), "");
  return codes;
}

const std::string kSignalPast = "segnale, 999000, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0";
const std::string kGradientPast = "pendenza, 999000, 1";

TEST(ReadOnCompiles, EveryRoundIsTheCompileFromTheStart) {
  const Broken cases[] = {
      {"forty signals written twice", builtin_line(), mutated(builtin_train(), {{"segnale,", 0, "", 40}}), 40},
      {"gradients past the grid, and the train records the error they leave refuses",
       mutated(builtin_line(), {{"pendenza,", 3, kGradientPast}, {"pendenza,", 30, kGradientPast},
                                {"curva", 50, kGradientPast}, {"pendenza,", 70, kGradientPast}}),
       builtin_train(), 4},
      {"refusals of every kind in both sources",
       mutated(builtin_line(), {{"pendenza,", 5, "montagna, -500, 200, 1"},
                                {"indicatori_vmax,", 10, ""},
                                {"cartello_indicatore,", 4, ""},
                                {"curva", 20, "curvad9, 5000, 100"},
                                {"pendenza,", 40, "pendenza, 1x00, 5"}}),
       mutated(builtin_train(), {{"stazione,", 3, "stazione, 4225, 2, 200, 1, 0, 0, 1, 1, 0, 2, 1, 1, 1, 12, 13, 0, Borgo"},
                                 {"velocita,", 5, "velocita, 30000, 2000"},
                                 {"rallentamento,", 2, ""},
                                 {"abbattimento,", 100, ""},
                                 {"segnale,", 10, "segnale, 2900, x, 4, 1, 1, 0, 2, 2, 1, 1, 0"},
                                 {"segnale,", 60, kSignalPast},
                                 {"segnale,", 90, ""}}),
       10},
      {"a refused general record before refusals in both sources",
       mutated(builtin_line(), {{"ripetizione", 1, "ripetizione segnali 9 codici, 11010, 220000"},
                                {"indicatori_vmax,", 30, ""}}),
       mutated(builtin_train(), {{"segnale,", 0, "", 5}}), 7},
      {"more refused records than the read-on reads past", builtin_line(),
       mutated(builtin_train(), {{"abbattimento,", 0, "", 120}}), 100},
      {"a train text that ends inside a refused record", builtin_line(), builtin_train() + "segnale, 2800, 2, 4", 1},
  };
  for (const Broken& b : cases) {
    SCOPED_TRACE(b.what);
    holds_every_round(b);
  }
}

// Records of many kinds copied, moved past the grid or spoilt at places
// drawn at random (a fixed seed), several per source.
TEST(ReadOnCompiles, EveryRoundIsTheCompileFromTheStartForRandomBreakage) {
  std::mt19937 draw(20261213);
  const std::vector<std::pair<std::string_view, int>> line_rows = {
      {"pendenza,", 76}, {"curva", 65}, {"indicatori_vmax,", 70}, {"cartello_indicatore,", 21}};
  const std::vector<std::pair<std::string_view, int>> train_rows = {
      {"segnale,", 128}, {"abbattimento,", 290}, {"stazione,", 34}, {"velocita,", 39}, {"aderenza,", 12}};
  const std::vector<std::string> spoilt = {"", kGradientPast, kSignalPast, "segnale, 1800, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0",
                                           "velocita, 100000, 1400", "abbattimento, -200, 2", "pendenza, 7x, 1"};
  for (int source = 0; source < 16; ++source) {
    std::vector<Added> line_changes, train_changes;
    const int changes = 2 + static_cast<int>(draw() % 10);
    for (int k = 0; k < changes; ++k) {
      const bool in_line = draw() % 3 == 0;
      const auto& rows = in_line ? line_rows : train_rows;
      const auto& [prefix, count] = rows[draw() % rows.size()];
      std::string added = spoilt[draw() % spoilt.size()];
      if (added.starts_with("pendenza") != in_line) added.clear();  // a copy of the row's own line instead
      (in_line ? line_changes : train_changes).push_back({prefix, 1 + static_cast<int>(draw() % count), added});
    }
    const Broken b{"random", mutated(builtin_line(), line_changes), mutated(builtin_train(), train_changes), 0};
    SCOPED_TRACE("source " + std::to_string(source));
    holds_every_round(b);
  }
}

}  // namespace
}  // namespace scenario::tool
