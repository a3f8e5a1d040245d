#include "tools/cli/explain_command.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

#include "compiler/curve_classes.h"
#include "compiler/error_table.h"
#include "compiler/keywords.h"
#include "compiler/record_examples.h"
#include "compiler/source_formats.h"
#include "scenario/cp1252.h"
#include "tools/cli/printing.h"
#include "tools/diagnostics/diagnostics.h"
#include "tools/cli/exit_status.h"
#include "tools/diagnostics/keyword_suggestion.h"
#include "tools/diagnostics/warning_policy.h"

namespace scenario::tool {

namespace {

namespace kw = keywords;
using nlohmann::ordered_json;


// A part of the two sources and the records it holds.
struct Part {
  std::string_view name;
  std::span<const formats::RecordFormat> records;
  std::span<const kw::Row> rows;
};

// True when the meaning holds the word as a whole word, letter case ignored.
bool meaning_holds_word(std::string_view meaning, std::string_view word) {
  if (word.empty()) return false;
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  auto is_letter = [&](char c) { return (lower(c) >= 'a' && lower(c) <= 'z') || static_cast<unsigned char>(c) >= 0x80; };
  for (size_t at = 0; at + word.size() <= meaning.size(); ++at) {
    bool same = true;
    for (size_t i = 0; i < word.size() && same; ++i) same = lower(meaning[at + i]) == lower(word[i]);
    if (!same) continue;
    const bool starts = at == 0 || !is_letter(meaning[at - 1]);
    const bool ends = at + word.size() == meaning.size() || !is_letter(meaning[at + word.size()]);
    if (starts && ends) return true;
  }
  return false;
}

std::vector<Part> parts() {
  return {
      {"line source, general section", formats::general_records(), kw::kGeneralRows},
      {"line source, line records", formats::line_records(), kw::kLineRows},
      {"train source", formats::train_records(), kw::kTrainRows},
  };
}

// ---- Error codes ----------------------------------------------------------

// One source of an example as the author writes it: the repeated line once,
// with a note of how often it stands there.
std::string example_source_lines(const ErrorExample& e, ExampleSource source) {
  const std::string_view given = source == kLineExample ? e.line_source : e.train_source;
  const std::string_view text = given.empty() ? companion_example_source(source) : given;
  std::string out;
  size_t start = 0;
  int line = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    out += "    " + std::string(text.substr(start, end - start)) + "\n";
    if (e.times > 0 && e.repeated_source == source && e.repeated_line == line)
      out += "    ... the line above " + std::to_string(e.times) + " times in all, each " + std::to_string(e.step) +
             " m further along\n";
    start = end + 1;
    ++line;
  }
  return out;
}

std::string explain_code_text(const ErrorInfo& e) {
  const bool warning = e.stage == ErrorStage::kWarning;
  std::string out = (warning ? "warning " : "error ") + std::to_string(e.code) + ": " + std::string(e.meaning) + "\n";
  if (warning && loses_data(e.code))
    out += "  a slip that loses data: an error of check and compile; --allow " + std::to_string(e.code) +
           " makes it a warning\n";
  else if (warning)
    out += "  a warning of check: the compile writes as it would without it; --allow " + std::to_string(e.code) +
           " leaves it out, --deny " + std::to_string(e.code) + " makes it an error\n";
  else if (e.stage == ErrorStage::kFinalCheck)
    out += "  a final check: ErrorCode keeps what the compile left in it, and no file is written\n";
  else
    out += "  sets ErrorPosition: " + std::string(e.sets_position ? "yes, to the position it concerns" : "no") + "\n";
  out += "  cause: " + std::string(e.cause) + "\n";
  out += "  what to do: " + std::string(e.remedy) + "\n\n";
  const ErrorExample& x = e.example;
  out += (e.stage == ErrorStage::kFinalCheck ? "Example: these sources fail final check "
           : warning                           ? "Example: check of these sources gives warning "
                                               : "Example: these sources record error ") +
         std::to_string(e.code) + "\n";
  // The source the example is about comes first; a companion is any such
  // source.
  const bool line_given = !x.line_source.empty();
  const bool train_given = !x.train_source.empty();
  auto line_part = [&] {
    if (x.no_line_source) return std::string("  no line source file at all\n");
    return std::string(line_given ? "  line source (ROUTE_linea.txt):\n"
                                  : "  line source (ROUTE_linea.txt), any that compiles, such as:\n") +
           example_source_lines(x, kLineExample);
  };
  auto train_part = [&] {
    return std::string(train_given ? "  train source (ROUTE_TRAIN-.txt):\n"
                                   : "  train source (ROUTE_TRAIN-.txt), any that compiles, such as:\n") +
           example_source_lines(x, kTrainExample);
  };
  out += train_given && !line_given ? train_part() + line_part() : line_part() + train_part();
  return out;
}

ordered_json explain_code_json(const ErrorInfo& e) {
  ordered_json j;
  j["code"] = e.code;
  j["name"] = e.name;
  j["sets_position"] = e.sets_position;
  j["kind"] = e.stage != ErrorStage::kWarning ? "error" : loses_data(e.code) ? "slip" : "warning";
  j["meaning"] = e.meaning;
  j["cause"] = e.cause;
  j["remedy"] = e.remedy;
  // The texts as the compiler reads them, Windows-1252, in the UTF-8 of
  // JSON: a warning's example may hold bytes that are no UTF-8.
  const ExampleTexts texts = example_texts(e.example);
  j["example"]["line_source"] = texts.line ? ordered_json(cp1252_to_utf8(*texts.line)) : ordered_json(nullptr);
  j["example"]["train_source"] = cp1252_to_utf8(texts.train);
  return j;
}

// "1 to 13, 15 to 22, 24, 25, ..." for the codes of the table.
std::string code_ranges() {
  std::string out;
  const auto table = error_table();
  for (size_t i = 0; i < table.size();) {
    size_t j = i;
    while (j + 1 < table.size() && table[j + 1].code == table[j].code + 1) ++j;
    if (!out.empty()) out += ", ";
    out += std::to_string(table[i].code);
    if (j > i + 1)
      out += " to " + std::to_string(table[j].code);
    else if (j == i + 1)
      out += ", " + std::to_string(table[j].code);
    i = j + 1;
  }
  return out;
}

// ---- Records --------------------------------------------------------------

// A curve class's radius to the metre: "radius 333 m".
std::string radius_text(double metres) { return "radius " + std::to_string(std::lround(metres)) + " m"; }

std::string keyword_test(const kw::Row& row) {
  std::string out = "a field containing \"" + std::string(row.first) + "\"";
  if (!row.second.empty()) out += " and \"" + std::string(row.second) + "\"";
  out += row.ignore_case ? ", letter case ignored" : ", letter case as written";
  return out;
}

std::string padded(std::string_view s, size_t width) {
  std::string out(s);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

std::string explain_record_text(const Part& part, const formats::RecordFormat& r) {
  std::string meaning(r.meaning);
  if (!meaning.empty()) meaning[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(meaning[0])));
  std::string out = std::string(r.keyword.written) + " (" + std::string(part.name) + "): " + meaning + ".\n";
  out += "  keyword: " + keyword_test(r.keyword) + "\n\n";

  struct Column {
    std::string_view title;
    std::string (*of)(const formats::FieldFormat&);
  };
  static constexpr Column kColumns[] = {
      {"field", [](const formats::FieldFormat& f) { return std::string(f.name); }},
      {"type", [](const formats::FieldFormat& f) { return std::string(formats::type_name(f.type)); }},
      {"unit", [](const formats::FieldFormat& f) { return f.unit.empty() ? std::string("-") : std::string(f.unit); }},
      {"expected", [](const formats::FieldFormat& f) { return formats::expects(f); }},
      {"meaning", [](const formats::FieldFormat& f) { return formats::describe(f); }},
  };
  std::vector<size_t> widths;
  for (const Column& c : kColumns) {
    size_t w = c.title.size();
    for (const auto& f : r.fields) w = std::max(w, c.of(f).size());
    widths.push_back(w);
  }
  const size_t number_width = std::to_string(r.fields.size()).size();
  auto row = [&](std::string_view number, auto cell) {
    std::string line = "  " + padded(number, number_width);
    for (size_t c = 0; c < std::size(kColumns); ++c) {
      const bool last = c + 1 == std::size(kColumns);
      line += "  " + (last ? std::string(cell(c)) : padded(cell(c), widths[c]));
    }
    return line + "\n";
  };
  out += row("#", [&](size_t c) { return std::string(kColumns[c].title); });
  for (size_t i = 0; i < r.fields.size(); ++i)
    out += row(std::to_string(i + 1), [&](size_t c) { return kColumns[c].of(r.fields[i]); });
  if (&r == &formats::line_record(kw::kCurve)) {
    out += "\nClasses (the digit of the keyword) and the radius the plan draws:\n";
    for (const CurveClass& c : kCurveClasses)
      out += "  curvad" + std::to_string(c.number) + ", curvas" + std::to_string(c.number) + "  " +
             radius_text(*curve_class_radius(c.number)) + "\n";
  }
  out += "\nExample:\n    " + std::string(formats::record_example(r).row) + "\n";
  return out;
}

ordered_json explain_record_json(const Part& part, const formats::RecordFormat& r) {
  ordered_json j;
  j["keyword"] = r.keyword.written;
  j["part"] = part.name;
  j["meaning"] = r.meaning;
  j["keyword_test"] = keyword_test(r.keyword);
  j["fields"] = ordered_json::array();
  for (const auto& f : r.fields) {
    ordered_json field;
    field["name"] = f.name;
    field["type"] = formats::type_name(f.type);
    field["unit"] = f.unit;
    field["meaning"] = formats::describe(f);
    field["expects"] = formats::expects(f);
    j["fields"].push_back(field);
  }
  if (&r == &formats::line_record(kw::kCurve)) {
    j["classes"] = ordered_json::array();
    for (const CurveClass& c : kCurveClasses)
      j["classes"].push_back({{"class", c.number}, {"radius_m", *curve_class_radius(c.number)}});
  }
  j["example"] = formats::record_example(r).row;
  return j;
}

// ---- The index ------------------------------------------------------------

std::string index_text() {
  std::string out = "Error codes (scenario explain CODE):\n";
  for (const ErrorInfo& e : error_table())
    out += "  " + padded(std::to_string(e.code), 4) + " " + std::string(e.meaning) + "\n";
  for (const Part& p : parts()) {
    out += "\nRecords of the " + std::string(p.name) + " (scenario explain KEYWORD):\n";
    for (const auto& r : p.records) out += "  " + padded(r.keyword.written, 30) + " " + std::string(r.meaning) + "\n";
  }
  return out;
}

bool all_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

int run_explain(const std::vector<std::string>& words, bool json, std::FILE* out, std::FILE* err) {
  std::string subject;
  for (const auto& w : words) subject += (subject.empty() ? "" : " ") + w;

  if (subject.empty()) {
    if (json) {
      ordered_json j;
      j["codes"] = ordered_json::array();
      for (const ErrorInfo& e : error_table()) j["codes"].push_back(explain_code_json(e));
      j["records"] = ordered_json::array();
      for (const Part& p : parts())
        for (const auto& r : p.records) j["records"].push_back(explain_record_json(p, r));
      print_text(out, j.dump() + "\n");
    } else {
      print_text(out, index_text());
    }
    return kExitClean;
  }

  if (all_digits(subject)) {
    const auto info = subject.size() <= 9 ? error_info(std::stoi(subject)) : std::nullopt;
    if (!info) {
      print_text(err, "scenario explain: there is no error code " + subject + "; the codes are " + code_ranges() +
                     " (scenario explain lists them)\n");
      return kExitUsage;
    }
    print_text(out, json ? explain_code_json(*info).dump() + "\n" : explain_code_text(*info));
    return kExitClean;
  }

  // Every record the field opens, as the readers try them.
  ordered_json matched = ordered_json::array();
  std::string text;
  for (const Part& p : parts()) {
    kw::for_each_match(p.records, subject, [&](size_t i) {
      text += (text.empty() ? "" : "\n") + explain_record_text(p, p.records[i]);
      matched.push_back(explain_record_json(p, p.records[i]));
      return true;
    });
  }
  // A word of what a record is, not its keyword ("tunnel", "galleria"):
  // every record whose meaning holds the word.
  if (matched.empty()) {
    for (const Part& p : parts())
      for (const formats::RecordFormat& r : p.records)
        if (meaning_holds_word(r.meaning, subject)) {
          text += (text.empty() ? "" : "\n") + explain_record_text(p, r);
          matched.push_back(explain_record_json(p, r));
        }
  }
  if (matched.empty()) {
    std::string message = "scenario explain: \"" + shown_text(subject, ShownAs::kCommandLine) +
                          "\" is neither an error code nor a field that opens a record";
    std::vector<kw::Row> rows;
    for (const Part& p : parts()) rows.insert(rows.end(), p.rows.begin(), p.rows.end());
    if (auto s = suggest_keyword(subject, rows)) message += "; did you mean " + *s + "?";
    print_text(err, message + " (scenario explain lists the codes and keywords)\n");
    return kExitUsage;
  }
  if (json) {
    ordered_json j;
    j["records"] = matched;
    print_text(out, j.dump() + "\n");
  } else {
    print_text(out, text);
  }
  return kExitClean;
}

}  // namespace scenario::tool
