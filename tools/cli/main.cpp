// scenario: the authoring tool. Compiles an author's own line and train
// sources with the same compiler as corvale_mirbosco, writes the built-in
// scenario's texts as a starting point, and shows what the compiled files
// hold, as tables or as a picture.
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

#include "io/interrupt_cleanup.h"
#include "generated/version.h"
#include "tools/cli/commands.h"
#include "tools/cli/exit_status.h"
#include "tools/diagnostics/diagnostics.h"
#include "tools/diagnostics/keyword_suggestion.h"

namespace {

using namespace scenario::tool;

// Each line of the text as shown_text shows a command line; the line ends
// stay.
std::string shown_lines(const std::string& text) {
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    out += shown_text(std::string_view(text).substr(start, end - start), ShownAs::kCommandLine);
    if (end < text.size()) out += '\n';
    start = end + 1;
  }
  return out;
}

}  // namespace

namespace {

// For a first argument that names no command: "did you mean compile?" when
// it lies within two edits of one, the list of commands otherwise. Empty
// when the first argument is an option or a command.
std::string command_hint(const CLI::App& app, int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') return {};
  const std::string word = argv[1];
  std::string best, all;
  size_t best_distance = 3;
  for (const CLI::App* sub : app.get_subcommands({})) {
    if (sub->get_name() == word) return {};
    all += (all.empty() ? "" : ", ") + sub->get_name();
    const size_t d = scenario::tool::edit_distance(word, sub->get_name());
    if (d < best_distance) {
      best_distance = d;
      best = sub->get_name();
    }
  }
  const std::string is_no_command = "scenario: \"" + shown_text(word, ShownAs::kCommandLine) + "\" is no command; ";
  if (best.empty()) return is_no_command + "the commands are " + all + "\n";
  return is_no_command + "did you mean " + best + "?\n";
}

}  // namespace

int main(int argc, char** argv) {
  scenario::prepare_process_for_interruptions();
  CLI::App app{"Compiles and inspects scenarios of the train-driving simulator.", "scenario"};
  app.set_version_flag("--version", scenario::build::kVersionLine, "Print the version and exit");
  app.require_subcommand(1);
  app.footer(
      "Exit statuses: 0 done; 1 a compile error was recorded (or a dumped check code does not match); 2 fatal, nothing "
      "written; 64 usage error; 65 malformed binary file; 73 init would overwrite a changed file; 74 a file cannot be "
      "read or written.");

  CommandLine given;
  std::vector<std::pair<const Tool*, CLI::App*>> commands;
  for (const Tool& t : tools()) {
    CLI::App* command = app.add_subcommand(t.name, t.summary);
    command->footer(t.footer);
    t.declare(*command, given);
    commands.emplace_back(&t, command);
  }

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e);  // --help and --version
    // A misspelt command is named alone: the parser's own words ("A
    // subcommand is required") would tell the author something else.
    if (const std::string hint = command_hint(app, argc, argv); !hint.empty()) {
      std::fputs((hint + "Run with --help for more information.\n").c_str(), stderr);
      return kExitUsage;
    }
    // The message quotes the arguments; they reach the terminal as shown_text
    // shows a command line, line by line.
    std::ostringstream message;
    app.exit(e, std::cout, message);
    std::fputs(shown_lines(message.str()).c_str(), stderr);
    return kExitUsage;
  }

  for (const auto& [tool, command] : commands)
    if (command->parsed()) return tool->run(given, stdout, stderr);
  return kExitUsage;
}
