#include "io/file_set.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "io/interrupt_cleanup.h"

namespace scenario {

namespace {

namespace fs = std::filesystem;

// As many names as stage_file tries for a temporary.
constexpr int kNameAttempts = 64;

// What stands at a target's name before the set goes in.
enum class Standing { kNothing, kDirectory, kFile, kUnknown };

// What an attempt to make a second name gave.
enum class Made { kMade, kTaken, kFailed };

#ifdef _WIN32

std::string reason_of(DWORD code) { return std::system_category().message(static_cast<int>(code)); }

Standing standing_at(const fs::path& p, std::string& reason) {
  const DWORD attributes = GetFileAttributesW(p.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD e = GetLastError();
    if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) return Standing::kNothing;
    reason = reason_of(e);
    return Standing::kUnknown;
  }
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? Standing::kDirectory : Standing::kFile;
}

// Windows keeps the earlier file by moving it aside.
Made link_to(const fs::path&, const fs::path&) { return Made::kFailed; }

Made reserve(const fs::path& name, std::string& reason) {
  const HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    CloseHandle(h);
    return Made::kMade;
  }
  const DWORD e = GetLastError();
  if (e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS) return Made::kTaken;
  reason = reason_of(e);
  return Made::kFailed;
}

std::optional<std::string> rename_over(const fs::path& from, const fs::path& to) {
  if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return reason_of(GetLastError());
  return std::nullopt;
}

std::optional<std::string> remove_name(const fs::path& p) {
  if (!DeleteFileW(p.c_str())) return reason_of(GetLastError());
  return std::nullopt;
}

#else

Standing standing_at(const fs::path& p, std::string& reason) {
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0) {
    if (errno == ENOENT) return Standing::kNothing;
    reason = std::strerror(errno);
    return Standing::kUnknown;
  }
  return S_ISDIR(st.st_mode) ? Standing::kDirectory : Standing::kFile;
}

// A hard link: the target keeps its name and its content meanwhile. A link
// at the target's name is linked as the link, not what it points at.
Made link_to(const fs::path& target, const fs::path& name) {
  if (::link(target.c_str(), name.c_str()) == 0) return Made::kMade;
  return errno == EEXIST ? Made::kTaken : Made::kFailed;
}

Made reserve(const fs::path& name, std::string& reason) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);
    return Made::kMade;
  }
  if (errno == EEXIST) return Made::kTaken;
  reason = std::strerror(errno);
  return Made::kFailed;
}

std::optional<std::string> rename_over(const fs::path& from, const fs::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return std::string(std::strerror(errno));
  return std::nullopt;
}

std::optional<std::string> remove_name(const fs::path& p) {
  if (::unlink(p.c_str()) != 0) return std::string(std::strerror(errno));
  return std::nullopt;
}

#endif

// The file at a target before the set, kept under a temporary's name beside
// it until the set is in place or given up.
class Earlier {
 public:
  // Keeps the file now at target, or notes that there is none. A
  // directory is not moved: the rename over it fails by itself. The reason
  // is set when a file stands there that cannot be kept.
  static Earlier keep(const fs::path& target, std::string& reason) {
    Earlier e;
    e.target_ = target;
    switch (standing_at(target, reason)) {
      case Standing::kNothing:
      case Standing::kDirectory:
        return e;
      case Standing::kUnknown:
        e.kept_ = Kept::kFailed;
        return e;
      case Standing::kFile:
        break;
    }
    const fs::path dir = target.parent_path();
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
      const fs::path name = dir / random_temporary_name();
      const Made made = link_to(target, name);
      if (made == Made::kTaken) continue;
      if (made == Made::kMade) {
        e.kept_ = Kept::kLinked;
        e.aside_ = name;
        return e;
      }
      break;
    }
    // No second link (a file system without hard links, or Windows): the
    // file itself is moved to a name reserved for it, and the target's name
    // stays empty until the new file takes it.
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
      const fs::path name = dir / random_temporary_name();
      const Made made = reserve(name, reason);
      if (made == Made::kTaken) continue;
      if (made == Made::kMade) {
        if (auto why = rename_over(target, name)) {
          (void)remove_name(name);
          reason = *why;
          e.kept_ = Kept::kFailed;
          return e;
        }
        e.kept_ = Kept::kMovedAside;
        e.aside_ = name;
        return e;
      }
      e.kept_ = Kept::kFailed;
      return e;
    }
    reason = "no free name beside it to keep the earlier file under";
    e.kept_ = Kept::kFailed;
    return e;
  }

  [[nodiscard]] bool failed() const { return kept_ == Kept::kFailed; }

  // Puts the earlier file back at the target; new_in_place tells whether
  // the new file had been renamed there. Returns what the target's name
  // holds when it could not be made as it was.
  [[nodiscard]] std::optional<std::string> put_back(bool new_in_place) {
    switch (kept_) {
      case Kept::kFailed:
        return std::nullopt;
      case Kept::kNothing:
        // A new file where there was none goes again.
        if (!new_in_place) return std::nullopt;
        if (auto why = remove_name(target_))
          return target_.string() + " is the new one, where there was none (it cannot be removed: " + *why + ")";
        return std::nullopt;
      case Kept::kLinked:
        if (!new_in_place) {
          // The target was never touched.
          (void)remove_name(aside_);
          return std::nullopt;
        }
        break;
      case Kept::kMovedAside:
        break;
    }
    if (auto why = rename_over(aside_, target_))
      return target_.string() + (new_in_place ? " is the new one" : " is missing") + "; the earlier one is kept as " +
             aside_.string() + " (it cannot be put back: " + *why + ")";
    return std::nullopt;
  }

  // The set is in place: the earlier file's second name goes.
  void let_go() {
    if (kept_ == Kept::kLinked || kept_ == Kept::kMovedAside) (void)remove_name(aside_);
  }

 private:
  enum class Kept { kNothing, kLinked, kMovedAside, kFailed };

  fs::path target_;
  fs::path aside_;
  Kept kept_ = Kept::kNothing;
};

}  // namespace

std::optional<std::string> commit_set(std::vector<StagedFile>& files) {
  // Held back from the first second name to the last rename, so that an
  // interruption finds the earlier set or the new one, never a mix nor a
  // file under a second name only.
  const InterruptionsHeld held;
  std::vector<Earlier> earlier;
  earlier.reserve(files.size());
  for (StagedFile& f : files) {
    std::string reason;
    Earlier e = Earlier::keep(f.target(), reason);
    if (e.failed()) {
      // Nothing is renamed yet.
      std::string told = "cannot replace " + f.target().string() + ": " + reason;
      for (Earlier& k : earlier)
        if (auto left = k.put_back(false)) told += "; " + *left;
      for (StagedFile& s : files) s.discard();
      files.clear();
      return told;
    }
    earlier.push_back(std::move(e));
  }
  for (size_t i = 0; i < files.size(); ++i) {
    auto failed = files[i].commit();
    if (!failed) continue;
    // Back to the earlier set: those renamed before this one are taken
    // back, the earlier files of the others return where they were moved
    // from, and the new files not yet renamed are removed.
    std::string told = *failed;
    for (size_t j = 0; j < earlier.size(); ++j)
      if (auto left = earlier[j].put_back(j < i)) told += "; " + *left;
    for (size_t j = i + 1; j < files.size(); ++j) files[j].discard();
    files.clear();
    return told;
  }
  for (Earlier& e : earlier) e.let_go();
  files.clear();
  return std::nullopt;
}

}  // namespace scenario
