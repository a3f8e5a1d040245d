// What a command's run function printed: the run is given two temporary
// files for its standard output and error, and their bytes are read back.
#pragma once

#include <cstdio>
#include <string>

namespace scenario::testing {

struct Captured {
  int status;
  std::string out;
  std::string err;
};

// The whole content of a temporary file, which is closed.
inline std::string read_all(std::FILE* f) {
  std::rewind(f);
  std::string s;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  std::fclose(f);
  return s;
}

// Runs run(out, err) and captures its exit status and both outputs.
template <class Run>
Captured captured(Run run) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int status = run(out, err);
  return {status, read_all(out), read_all(err)};
}

}  // namespace scenario::testing
