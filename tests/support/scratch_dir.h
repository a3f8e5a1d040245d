// A fresh, empty directory for one test under the system's temporary
// directory. Its name holds the test process's id, so tests run side by
// side (one process each) never share one.
#pragma once

#include <filesystem>
#include <string>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace scenario::testing {

inline std::filesystem::path fresh_scratch_dir(const std::string& name) {
#ifdef _WIN32
  const int pid = _getpid();
#else
  const int pid = static_cast<int>(getpid());
#endif
  const std::filesystem::path d = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(pid));
  std::filesystem::remove_all(d);
  std::filesystem::create_directories(d);
  return d;
}

}  // namespace scenario::testing
