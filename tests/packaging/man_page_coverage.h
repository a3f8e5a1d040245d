// Checks a manual page against the help a program prints: every command,
// option, argument and exit status of the help must be in the page, in the
// section where a reader looks for it, and the page must name no command or
// option the program does not have. Each problem is one sentence that names
// what is missing and where it belongs, so whoever adds a command or an
// option to the program knows what to write.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace scenario::testing {

// What one help text lists, as the command-line parser prints it.
struct HelpText {
  std::vector<std::string> commands;     // the "Subcommands:" block
  std::vector<std::string> positionals;  // the "Positionals:" block
  std::vector<std::string> options;      // every name of the "Options:" block, e.g. "-h", "--help"
  std::vector<int> exit_statuses;        // the numbers of the footer's "Exit ..." sentence
};

[[nodiscard]] HelpText parse_help(std::string_view help);

// A manual page as text: roff escapes of hyphens and fonts resolved.
struct ManPage {
  std::map<std::string, std::string> sections;  // by .SH title, e.g. "EXIT STATUS"
  std::map<std::string, std::string> commands;  // by the .SS titles inside COMMANDS
};

[[nodiscard]] ManPage parse_man_page(std::string_view roff);

// The help of the program and of each of its commands, by command name.
struct ProgramHelp {
  HelpText program;
  std::map<std::string, HelpText> commands;
};

// Every way the page falls short of the help; empty when it covers it all.
[[nodiscard]] std::vector<std::string> page_problems(const ProgramHelp& help, const ManPage& page);

// Whether text holds word as a word of its own: not glued to letters,
// digits, '-' or '_' on either side.
[[nodiscard]] bool holds_word(std::string_view text, std::string_view word);

}  // namespace scenario::testing
