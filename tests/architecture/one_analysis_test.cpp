// One analysis for every view: in the tool, only the session's compile
// calls the compiler on sources; every command and the language server ask
// the session. The compiler's entry points are every function of compiler/
// and output/ that works on a compile (takes a CompileContext) and reads
// sources; the table below sorts every such function, and a new one fails
// the test until it is sorted.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/architecture/source_tree.h"

namespace scenario::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kSourceRoot = SCENARIO_SOURCE_DIR;

struct CompileFunction {
  const char* name;
  bool compiles_sources;
};

// Every function of compiler/ and output/ that takes a CompileContext.
constexpr CompileFunction kCompileFunctions[] = {
    // The compile of the sources, whole or in part.
    {"memorizza_percorso", true},     // the compile and the three files
    {"compile_scenario", true},       // the compile without writing
    {"compile_scenario_from", true},  // the same, taken up again at a checkpoint
    {"memorizza_dati_from", true},    // both readers, from a reading point
    {"memorizza_dati", true},         // both readers
    {"read_line_source", true},       // the line phase
    {"read_train_source", true},      // the train phase
    {"read_general_section", true},   // the general section of the line
    {"read_line_records", true},      // the line records after it
    {"read_past_if_left_out", true},  // a record of a source read past
    {"resume_line_source", true},     // the line phase from a reading point
    {"resume_train_source", true},    // the train phase from a reading point
    // What a reader notes as it goes, and a question it asks.
    {"enter_record", false},
    {"leave_record", false},
    {"record_error", false},
    {"record_failure", false},
    {"record_outcome", false},
    {"note_field", false},
    {"record_starts", false},
    {"is_left_out", false},
    // The cab-code pass over a model the readers left: no source read.
    {"place_cab_codes", false},
};

const std::string kTheOne = "tools/session/compiled_sources.cpp";

// The functions whose parameters, in a header of compiler/ or output/, take
// a CompileContext by reference.
std::set<std::string> functions_taking_a_compile() {
  std::set<std::string> found;
  for (const std::string& file : room_source_files(kSourceRoot)) {
    if (!is_header_file(file) || (file.rfind("compiler/", 0) != 0 && file.rfind("output/", 0) != 0)) continue;
    std::string code;
    for (const std::string& line : code_lines(kSourceRoot / file)) code += line + "\n";
    for (size_t at = code.find("CompileContext"); at != std::string::npos; at = code.find("CompileContext", at + 1)) {
      const size_t after = code.find_first_not_of(" \t\n", at + 14);
      if (after == std::string::npos || code[after] != '&') continue;
      // Back to the "(" of the parameter list that holds it, if one does.
      // (Braces of a default argument before it are stepped over.)
      int depth = 0, braces = 0;
      size_t open = at;
      bool in_parameters = false;
      while (open-- > 0) {
        const char c = code[open];
        if (c == ')') ++depth;
        if (c == '}') ++braces;
        if (c == '{' && braces-- == 0) break;
        if (c == '(' && depth-- == 0) {
          in_parameters = true;
          break;
        }
        if (c == ';' && depth == 0 && braces == 0) break;
      }
      if (!in_parameters) continue;
      size_t end = open;
      while (end > 0 && (code[end - 1] == ' ' || code[end - 1] == '\n')) --end;
      size_t start = end;
      while (start > 0 && is_identifier_char(code[start - 1])) --start;
      if (start < end) found.insert(code.substr(start, end - start));
    }
  }
  return found;
}

TEST(OneAnalysis, EveryFunctionOfACompileIsSortedAsCompilingSourcesOrNot) {
  const std::set<std::string> declared = functions_taking_a_compile();
  std::set<std::string> sorted;
  for (const CompileFunction& f : kCompileFunctions) sorted.insert(f.name);
  std::vector<std::string> wrong;
  for (const std::string& f : declared)
    if (sorted.count(f) == 0) wrong.push_back(f + ": takes a CompileContext; say here whether it compiles sources");
  for (const std::string& f : sorted)
    if (declared.count(f) == 0) wrong.push_back(f + ": no function of compiler/ or output/ of that name takes a CompileContext");
  EXPECT_TRUE(wrong.empty()) << joined_lines(wrong);
}

TEST(OneAnalysis, OnlyTheSessionCompilesSources) {
  std::vector<std::string> elsewhere;
  bool the_one_does = false;
  for (const std::string& f : room_source_files(kSourceRoot)) {
    if (f.rfind("tools/", 0) != 0) continue;
    const std::vector<std::string> lines = code_lines(kSourceRoot / f);
    for (size_t n = 0; n < lines.size(); ++n) {
      for (const Identifier& id : identifiers_in(lines[n])) {
        if (id.then != '(') continue;
        const auto entry = std::find_if(std::begin(kCompileFunctions), std::end(kCompileFunctions),
                                        [&](const CompileFunction& c) { return c.compiles_sources && id.name == c.name; });
        if (entry == std::end(kCompileFunctions)) continue;
        if (f == kTheOne)
          the_one_does = true;
        else
          elsewhere.push_back(f + ":" + std::to_string(n + 1) + ": " + id.name);
      }
    }
  }
  EXPECT_TRUE(the_one_does) << kTheOne << " no longer compiles: the test looks in the wrong place";
  EXPECT_TRUE(elsewhere.empty()) << "sources compiled outside the session:" << joined_lines(elsewhere);
}

}  // namespace
}  // namespace scenario::testing
