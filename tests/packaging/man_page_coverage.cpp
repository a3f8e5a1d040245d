/*
 * Turns a help text and a roff manual page into lists of names and compares them. parse_help reads
 * the help line by line. It switches among the Subcommands, Positionals and Options blocks at
 * their headers, ends a block at a blank line, and takes the exit statuses from the last "Exit"
 * sentence. parse_man_page resolves roff escapes line by line and files each line under its .SH
 * section, or inside COMMANDS under the command its .SS names. page_problems matches the two in
 * both directions with holds_word and options_named_in, so a name counts only as a whole word, and
 * a hyphen starts an option only at the start of a word.
 */
#include "tests/packaging/man_page_coverage.h"

#include <algorithm>
#include <cctype>

namespace scenario::testing {
namespace {

// Splits at each newline without dropping empty lines; start may equal the size, so "a\n\nb\n"
// gives "a", "", "b" and a final "", and an empty text gives one empty line. The views point into
// text, which must outlive them.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The first word after trimming: "  -o,--out DIR   Where to" gives "-o,--out"; a line with no
// space or tab is all token, since npos as the length takes the rest.
std::string_view first_token(std::string_view s) {
  s = trimmed(s);
  return s.substr(0, s.find_first_of(" \t"));
}

// Letters, digits, '-' and '_' glue to a word, so "--out" inside "--output" or "64" inside "164"
// is no match for holds_word, and a hyphen after a letter, as in "Windows-1252", opens no option.
bool is_word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }

bool contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

// The numbers that open the parts of an "Exit 0 done, 1 an error, 64 usage."
// or "Exit statuses: 0 done; 1 ...; 64 ..." sentence; a remark in brackets
// belongs to its part.
std::vector<int> exit_statuses_of(std::string_view help) {
  // Of all the "Exit " occurrences, the last one whose next character, after an optional
  // "statuses: ", is a digit wins; an "Exit" followed by a word is passed over.
  size_t at = std::string_view::npos;
  for (size_t p = help.find("Exit "); p != std::string_view::npos; p = help.find("Exit ", p + 1)) {
    std::string_view rest = help.substr(p + 5);
    if (rest.starts_with("statuses: ")) rest.remove_prefix(10);
    if (!rest.empty() && std::isdigit(static_cast<unsigned char>(rest.front()))) at = p;
  }
  std::vector<int> statuses;
  if (at == std::string_view::npos) return statuses;
  // The sentence ends at the first full stop followed by a space or the end, so "64 usage. Then 99
  // more." stops before 99, while a dot followed by another character does not end it.
  std::string_view sentence = help.substr(at + 5);
  if (sentence.starts_with("statuses: ")) sentence.remove_prefix(10);
  for (size_t p = 0; p < sentence.size(); ++p) {
    if (sentence[p] == '.' && (p + 1 == sentence.size() || std::isspace(static_cast<unsigned char>(sentence[p + 1])))) {
      sentence = sentence.substr(0, p);
      break;
    }
  }
  // The parts are split at commas and semicolons outside brackets.
  std::vector<std::string_view> parts;
  // A sentinel comma past the end flushes the last part. Brackets raise depth, so "1 an error
  // (nothing written, 7 kept)" stays one part; a stray ')' never takes depth below zero.
  int depth = 0;
  size_t start = 0;
  for (size_t p = 0; p <= sentence.size(); ++p) {
    const char c = p < sentence.size() ? sentence[p] : ',';
    if (c == '(') ++depth;
    if (c == ')' && depth > 0) --depth;
    if ((c == ',' || c == ';') && depth == 0) {
      parts.push_back(trimmed(sentence.substr(start, p - start)));
      start = p + 1;
    }
  }
  // A part counts only if it opens with one to three digits followed by a space or nothing: "0
  // done", "64 usage" and "74" give 0, 64 and 74, while "done 3" or "1000 x" give nothing.
  for (const std::string_view part : parts) {
    size_t digits = 0;
    while (digits < part.size() && std::isdigit(static_cast<unsigned char>(part[digits]))) ++digits;
    if (digits > 0 && digits <= 3 && (digits == part.size() || part[digits] == ' '))
      statuses.push_back(std::stoi(std::string(part.substr(0, digits))));
  }
  return statuses;
}

// One line of roff as a reader sees its words: escaped hyphens are hyphens,
// font changes vanish, dashes are dashes.
std::string plain_roff(std::string_view line) {
  std::string out;
  for (size_t i = 0; i < line.size(); ++i) {
    // Ordinary characters, and a backslash that ends the line, are copied as they are.
    if (line[i] != '\\' || i + 1 == line.size()) {
      out += line[i];
      continue;
    }
    // Each branch leaves i on the last character of the escape for the loop's ++i to step past:
    // "\-" and "\e" use two characters, "\&" yields nothing, "\fB" moves two to the font letter
    // and "\f(XX" four to the second name letter.
    const char e = line[i + 1];
    if (e == '-') {
      out += '-';
      ++i;
    } else if (e == 'e') {
      out += '\\';
      ++i;
    } else if (e == '&') {
      ++i;
    } else if (e == 'f') {
      // \fB, \fI, \fR, \fP, or \f(XX.
      i += (i + 2 < line.size() && line[i + 2] == '(') ? 4 : 2;
    } else if (e == '(' && i + 3 < line.size()) {
      // For "\(em" i lands on 'm' after += 3; em and en become those dashes and any other
      // two-letter name a space, which keeps the words on either side apart for holds_word.
      const std::string_view name = line.substr(i + 2, 2);
      out += name == "em" ? "\u2014" : name == "en" ? "\u2013" : " ";
      i += 3;
    } else {
      out += e;
      ++i;
    }
  }
  return out;
}

// Drops the three characters of ".SH" or ".SS", then the spaces around the title and every quote
// in it: ".SH \"EXIT STATUS\"" gives "EXIT STATUS".
std::string title_of(std::string_view macro_line) {
  std::string title(trimmed(macro_line.substr(3)));
  std::erase(title, '"');
  return title;
}

// The options named in a section of the page: words that begin with one
// hyphen and a letter, or two hyphens.
std::vector<std::string> options_named_in(std::string_view text) {
  std::vector<std::string> names;
  for (size_t i = 0; i < text.size(); ++i) {
    // A hyphen glued to a word character before it is inside a word, as in "one-shot", and is
    // skipped.
    if (text[i] != '-' || (i > 0 && is_word_char(text[i - 1]))) continue;
    size_t j = i + 1;
    if (j < text.size() && text[j] == '-') ++j;
    // After one or two hyphens a letter must follow, so "-1", a lone "-" and "---x" name nothing.
    if (j >= text.size() || !std::isalpha(static_cast<unsigned char>(text[j]))) continue;
    size_t end = j;
    while (end < text.size() && is_word_char(text[end])) ++end;
    const std::string name(text.substr(i, end - i));
    // Names keep the order of their first appearance, each only once, so a stale option is
    // reported once; moving i to the end skips the rest of the word.
    if (!contains(names, name)) names.push_back(name);
    i = end;
  }
  return names;
}

}  // namespace

// Tries every occurrence, not only the first: in "--output or --out" the first hit is glued to
// "put" and the second stands alone, so the result is true.
bool holds_word(std::string_view text, std::string_view word) {
  for (size_t p = text.find(word); p != std::string_view::npos; p = text.find(word, p + 1)) {
    const bool open_before = p == 0 || !is_word_char(text[p - 1]);
    const size_t after = p + word.size();
    const bool open_after = after == text.size() || !is_word_char(text[after]);
    if (open_before && open_after) return true;
  }
  return false;
}

// A block opens only at its header line exactly as printed, and closes at any blank or
// whitespace-only line, so the usage line and the footer are never read as entries.
HelpText parse_help(std::string_view help) {
  HelpText h;
  enum class Block { kNone, kCommands, kPositionals, kOptions } block = Block::kNone;
  for (const std::string_view line : lines_of(help)) {
    if (line == "Subcommands:") {
      block = Block::kCommands;
    } else if (line == "Positionals:") {
      block = Block::kPositionals;
    } else if (line == "Options:") {
      block = Block::kOptions;
    } else if (trimmed(line).empty()) {
      block = Block::kNone;
    } else if (block != Block::kNone && line.starts_with("  ") && line.size() > 2 && line[2] != ' ') {
      // An entry; a description too long for its line continues further in.
      const std::string token(first_token(line));
      if (block == Block::kCommands) h.commands.push_back(token);
      if (block == Block::kPositionals) h.positionals.push_back(token);
      // An options entry may join several names with commas, "-h,--help" giving "-h" and "--help";
      // a part not beginning with '-', such as the empty one after a trailing comma, is dropped,
      // and a value after a space, as DIR, is never in the token.
      if (block == Block::kOptions) {
        size_t start = 0;
        while (start <= token.size()) {
          size_t end = token.find(',', start);
          if (end == std::string::npos) end = token.size();
          const std::string name = token.substr(start, end - start);
          if (name.starts_with('-')) h.options.push_back(name);
          start = end + 1;
        }
      }
    }
  }
  h.exit_statuses = exit_statuses_of(help);
  return h;
}

ManPage parse_man_page(std::string_view roff) {
  ManPage page;
  // text points into one of page's maps; std::map does not move its values on insertion, so the
  // pointer stays good as sections are added. Lines before the first .SH, such as .TH, have
  // nowhere to go and are dropped.
  std::string* text = nullptr;
  std::string section;
  // Comment lines are skipped before anything else, so an option named in one is never counted.
  for (const std::string_view line : lines_of(roff)) {
    if (line.starts_with(".\\\"")) continue;  // a comment
    // A repeated .SH title reuses and extends the same text, and any .SH ends a command section.
    if (line.starts_with(".SH")) {
      section = title_of(line);
      text = &page.sections[section];
      continue;
    }
    // Outside COMMANDS a .SS line is kept as ordinary text. Inside it the key is the title's first
    // word, so ".SS build \- builds" files under "build".
    if (line.starts_with(".SS") && section == "COMMANDS") {
      const std::string title = title_of(line);
      text = &page.commands[std::string(first_token(plain_roff(title)))];
      continue;
    }
    // Macro lines such as ".TP" or ".B \-\-version" are kept with their macro names, which hold no
    // hyphen and so never count as options.
    if (text != nullptr) {
      *text += plain_roff(line);
      *text += '\n';
    }
  }
  return page;
}

// Problems come in a fixed order: missing program options, stale ones, program exit statuses, then
// each command in the order of the top-level help, and last the sections of unknown commands in
// alphabetical order.
std::vector<std::string> page_problems(const ProgramHelp& help, const ManPage& page) {
  std::vector<std::string> problems;
  // A missing section reads as empty, so every name it should hold is reported as missing.
  const auto section = [&](const std::string& title) -> std::string {
    const auto it = page.sections.find(title);
    return it == page.sections.end() ? std::string() : it->second;
  };
  const std::string options = section("OPTIONS");
  const std::string statuses = section("EXIT STATUS");

  for (const std::string& o : help.program.options)
    if (!holds_word(options, o)) problems.push_back("option " + o + " is missing from the OPTIONS section");
  for (const std::string& o : options_named_in(options))
    if (!contains(help.program.options, o))
      problems.push_back("the OPTIONS section names " + o + ", which the program does not have");
  for (const int s : help.program.exit_statuses)
    if (!holds_word(statuses, std::to_string(s)))
      problems.push_back("exit status " + std::to_string(s) + " is missing from the EXIT STATUS section");

  for (const std::string& name : help.program.commands) {
    const auto text = page.commands.find(name);
    if (text == page.commands.end()) {
      problems.push_back("command " + name + " is missing: it needs a section \".SS " + name + "\" under COMMANDS");
      continue;
    }
    const auto command = help.commands.find(name);
    // A command with a section but no help of its own is only checked for being present.
    if (command == help.commands.end()) continue;
    const HelpText& h = command->second;
    const std::string where = " of command " + name + " is missing from its section \".SS " + name + "\"";
    // Each check searches only the command's own section, so a name written elsewhere on the page,
    // as in NAME, does not count for it.
    for (const std::string& p : h.positionals)
      if (!holds_word(text->second, p)) problems.push_back("argument " + p + where);
    // Options the top-level help lists, such as -h and --help, which a command's help repeats,
    // need not be written again in each command section.
    for (const std::string& o : h.options)
      if (!contains(help.program.options, o) && !holds_word(text->second, o)) problems.push_back("option " + o + where);
    for (const int s : h.exit_statuses)
      if (!holds_word(text->second, std::to_string(s))) problems.push_back("exit status " + std::to_string(s) + where);
    // A name the section mentions that neither the command nor the program has is stale, e.g. a
    // "see --output" beside --out.
    for (const std::string& o : options_named_in(text->second))
      if (!contains(h.options, o) && !contains(help.program.options, o))
        problems.push_back("the section \".SS " + name + "\" names " + o + ", which command " + name +
                           " does not have");
  }
  for (const auto& [name, text] : page.commands)
    if (!contains(help.program.commands, name))
      problems.push_back("the section \".SS " + name + "\" documents a command the program does not have");
  return problems;
}

}  // namespace scenario::testing
