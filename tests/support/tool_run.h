// Runs the scenario executable as a separate process, as an author or a
// script would, and captures its exit status, stdout and stderr.
#pragma once

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/file_bytes.h"

namespace scenario::testing {

namespace fs = std::filesystem;

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string shell_quote(const std::string& s) {
#ifdef _WIN32
  return "\"" + s + "\"";  // the arguments of the tests hold no quotes
#else
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
#endif
}

// Bounds on a child run (POSIX only; ignored on Windows): a run that takes
// longer than seconds is ended (status 124), and memory_kib limits the
// child's address space.
struct RunBounds {
  int seconds = 0;
  long memory_kib = 0;
};

// Runs SCENARIO_EXE with the arguments in the directory cwd.
inline ToolRun run_tool(const std::vector<std::string>& args, const fs::path& cwd, const RunBounds& bounds = {}) {
  const fs::path out = cwd / ".tool-stdout";
  const fs::path err = cwd / ".tool-stderr";
#ifdef _WIN32
  std::string cmd = "cd /d ";
#else
  std::string cmd = "cd ";
#endif
  cmd += shell_quote(cwd.string());
  cmd += " && ";
#ifndef _WIN32
  if (bounds.memory_kib > 0) cmd += "ulimit -v " + std::to_string(bounds.memory_kib) + " && ";
  if (bounds.seconds > 0) cmd += "timeout -k 5 " + std::to_string(bounds.seconds) + " ";
#else
  (void)bounds;
#endif
  cmd += shell_quote(SCENARIO_EXE);
  for (const auto& a : args) {
    cmd += ' ';
    cmd += shell_quote(a);
  }
#ifdef _WIN32
  cmd += " <NUL >";
#else
  cmd += " </dev/null >";
#endif
  cmd += shell_quote(out.string());
  cmd += " 2>";
  cmd += shell_quote(err.string());
  int raw = std::system(cmd.c_str());
  ToolRun r;
#ifdef _WIN32
  // 9009: the command interpreter did not start the program at all (seen
  // now and then under Wine on a busy machine); the tool's own statuses
  // are all below 100. One more try.
  if (raw == 9009) raw = std::system(cmd.c_str());
  r.status = raw;
#else
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
  r.out = read_bytes(out);
  r.err = read_bytes(err);
#ifdef _WIN32
  // The console streams end lines with CR LF there.
  for (std::string* s : {&r.out, &r.err}) s->erase(std::remove(s->begin(), s->end(), '\r'), s->end());
#endif
  fs::remove(out);
  fs::remove(err);
  return r;
}

}  // namespace scenario::testing
