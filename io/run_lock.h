// The lock that lets only one run at a time write into a directory. A run
// of corvale_mirbosco holds it on its own directory from before its first
// file to its end; scenario compile holds it on the output directory while
// it writes its set of files. A second run waits for the first to finish.
//
// The lock leaves nothing on disk. On POSIX it is an exclusive flock on the
// directory itself, opened read-only; on Windows a named mutex whose name is
// derived from the directory's canonical path. The system releases either
// however the holder ends, a kill included. A run that has waited a second
// says so, once, so that a user who started two runs knows why the second
// is quiet.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace scenario {

struct LockOutcome;

class DirectoryLock {
 public:
  // Waits until this process holds the directory's lock, then clears the
  // temporaries that killed runs left in it (see clear_stale_temporaries).
  // After a second of waiting, writes "waiting for another run in DIR" as a
  // line to `notices` (nothing when it is null).
  [[nodiscard]] static LockOutcome acquire(const std::filesystem::path& dir, std::FILE* notices);

  ~DirectoryLock();
  DirectoryLock(DirectoryLock&& other) noexcept;
  DirectoryLock& operator=(DirectoryLock&&) = delete;
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

 private:
#ifdef _WIN32
  explicit DirectoryLock(void* mutex) : mutex_(mutex) {}
  void* mutex_ = nullptr;
#else
  explicit DirectoryLock(int fd) : fd_(fd) {}
  int fd_ = -1;
#endif
};

// The lock, or the message that says why it could not be taken
// ("cannot lock …/out: Not a directory").
struct LockOutcome {
  std::optional<DirectoryLock> lock;
  std::string failure;
};

// The line a run writes when it has waited a second for another one.
[[nodiscard]] std::string waiting_notice(const std::filesystem::path& dir);

#ifdef _WIN32
// The name of the mutex that stands for the directory whose canonical path
// is `canonical`: the same for every spelling of one directory (case, a
// trailing separator), different for different directories.
[[nodiscard]] std::wstring lock_mutex_name(const std::wstring& canonical);
#endif

}  // namespace scenario
