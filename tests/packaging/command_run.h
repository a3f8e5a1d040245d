// Runs a shell command line in a directory, as a user at a terminal would,
// and captures its exit status, standard output and standard error. For the
// tests of what is installed: the programs, the launcher, bash completion
// and cmake --install.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace scenario::testing {

namespace fs = std::filesystem;

struct CommandRun {
  int status = -1;  // the exit status; 128 + n when ended by signal n
  std::string out;
  std::string err;
};

inline std::string file_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A word for sh, quoted so that no byte of it is interpreted.
inline std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// A fresh, empty directory for one test.
inline fs::path fresh_dir(const std::string& name) {
  const fs::path d = fs::temp_directory_path() / ("packaging-test-" + std::to_string(getpid()) + "-" + name);
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

// Runs command_line with sh in cwd, standard input empty.
inline CommandRun run_command(const std::string& command_line, const fs::path& cwd) {
  const fs::path out = fs::temp_directory_path() / ("packaging-test-" + std::to_string(getpid()) + ".out");
  const fs::path err = fs::temp_directory_path() / ("packaging-test-" + std::to_string(getpid()) + ".err");
  const std::string cmd = "cd " + quoted(cwd.string()) + " && (" + command_line + ") </dev/null >" +
                          quoted(out.string()) + " 2>" + quoted(err.string());
  const int raw = std::system(cmd.c_str());
  CommandRun r;
  if (WIFEXITED(raw)) r.status = WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) r.status = 128 + WTERMSIG(raw);
  r.out = file_text(out);
  r.err = file_text(err);
  fs::remove(out);
  fs::remove(err);
  return r;
}

}  // namespace scenario::testing
