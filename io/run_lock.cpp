#include "io/run_lock.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <cwctype>
#include <system_error>
#include <thread>

#include "io/file_replace.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace scenario {

namespace {

constexpr std::chrono::seconds kQuietWait{1};

std::string failure(const std::filesystem::path& p, const std::string& reason) {
  return "cannot lock " + p.string() + ": " + reason;
}

void tell_waiting(std::FILE* notices, const std::filesystem::path& dir) {
  if (notices == nullptr) return;
  const std::string line = waiting_notice(dir) + "\n";
  std::fputs(line.c_str(), notices);
  std::fflush(notices);
}

}  // namespace

std::string waiting_notice(const std::filesystem::path& dir) { return "waiting for another run in " + dir.string(); }

#ifdef _WIN32

std::wstring lock_mutex_name(const std::wstring& canonical) {
  // Windows paths compare without case; a trailing separator names the
  // same directory. The name's own separators are not allowed in a mutex
  // name, so the path is hashed (FNV-1a, 64 bits).
  std::wstring path = canonical;
  while (path.size() > 1 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
  std::uint64_t h = 14695981039346656037ull;
  for (wchar_t c : path) {
    if (c == L'/') c = L'\\';
    const auto unit = static_cast<std::uint16_t>(std::towlower(static_cast<std::wint_t>(c)));
    for (int shift : {0, 8}) {
      h ^= static_cast<std::uint8_t>(unit >> shift);
      h *= 1099511628211ull;
    }
  }
  wchar_t digits[17];
  for (int i = 15; i >= 0; --i, h >>= 4) digits[i] = L"0123456789abcdef"[h & 0xF];
  digits[16] = L'\0';
  return std::wstring(L"Local\\corvale-mirbosco-run-") + digits;
}

DirectoryLock::~DirectoryLock() {
  if (mutex_ == nullptr) return;
  ReleaseMutex(static_cast<HANDLE>(mutex_));
  CloseHandle(static_cast<HANDLE>(mutex_));
}

DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept : mutex_(other.mutex_) { other.mutex_ = nullptr; }

LockOutcome DirectoryLock::acquire(const std::filesystem::path& dir, std::FILE* notices) {
  LockOutcome out;
  std::error_code ec;
  const std::filesystem::path canonical = std::filesystem::canonical(dir, ec);
  if (ec) {
    out.failure = failure(dir, ec.message());
    return out;
  }
  if (!std::filesystem::is_directory(canonical, ec)) {
    out.failure = failure(dir, std::system_category().message(ERROR_DIRECTORY));
    return out;
  }
  HANDLE m = CreateMutexW(nullptr, FALSE, lock_mutex_name(canonical.wstring()).c_str());
  if (m == nullptr) {
    out.failure = failure(dir, std::system_category().message(static_cast<int>(GetLastError())));
    return out;
  }
  // An abandoned mutex (its holder was killed) is held all the same.
  DWORD waited = WaitForSingleObject(m, static_cast<DWORD>(std::chrono::milliseconds(kQuietWait).count()));
  if (waited == WAIT_TIMEOUT) {
    tell_waiting(notices, dir);
    waited = WaitForSingleObject(m, INFINITE);
  }
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
    out.failure = failure(dir, std::system_category().message(static_cast<int>(GetLastError())));
    CloseHandle(m);
    return out;
  }
  out.lock.emplace(DirectoryLock(static_cast<void*>(m)));
  clear_stale_temporaries(dir);
  return out;
}

#else

DirectoryLock::~DirectoryLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

LockOutcome DirectoryLock::acquire(const std::filesystem::path& dir, std::FILE* notices) {
  LockOutcome out;
  // The directory itself, read-only: nothing is created, so a name planted
  // in the directory (a link to elsewhere) is never followed, and a
  // directory the run may not write into is refused later, by its first
  // writer, not here.
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    out.failure = failure(dir, std::strerror(errno));
    return out;
  }
  // flock belongs to the open file, not to the process: two runs, or two
  // threads with their own opening, exclude each other.
  const auto start = std::chrono::steady_clock::now();
  bool told = false;
  for (;;) {
    const int how = told ? LOCK_EX : LOCK_EX | LOCK_NB;
    if (::flock(fd, how) == 0) break;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      out.failure = failure(dir, std::strerror(errno));
      ::close(fd);
      return out;
    }
    if (std::chrono::steady_clock::now() - start >= kQuietWait) {
      tell_waiting(notices, dir);
      told = true;  // from now on a plain wait
      continue;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  out.lock.emplace(DirectoryLock(fd));
  clear_stale_temporaries(dir);
  return out;
}

#endif

}  // namespace scenario
