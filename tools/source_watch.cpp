#include "tools/source_watch.h"

#include <fstream>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace scenario::tool {

namespace {

// FNV-1a over the file's bytes; 0 when it cannot be read (it is looked at
// again a moment later).
std::uint64_t content_hash(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return 0;
  std::uint64_t h = 14695981039346656037ull;
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    const auto n = static_cast<size_t>(in.gcount());
    for (size_t i = 0; i < n; ++i) {
      h ^= static_cast<unsigned char>(buffer[i]);
      h *= 1099511628211ull;
    }
  }
  return h;
}

}  // namespace

FileStamp stamp_of(const std::filesystem::path& path) {
  FileStamp s;
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::is_regular_file(status)) return s;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return s;
  const auto modified = std::filesystem::last_write_time(path, ec);
  if (ec) return s;
  s.exists = true;
  s.size = size;
  if (size <= kHashedSize) s.content = content_hash(path);
  s.modified = static_cast<std::int64_t>(modified.time_since_epoch().count());
#ifdef _WIN32
  // The file index: what the inode is elsewhere. The file is opened for its
  // attributes only, sharing everything, so that no editor is held up.
  const HANDLE h = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(h, &info))
      s.identity = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    CloseHandle(h);
  }
#else
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) s.identity = static_cast<std::uint64_t>(st.st_ino);
#endif
  return s;
}

SourceWatch::SourceWatch(std::vector<FileStamp> stamps, WatchTiming timing)
    : timing_(timing),
      acted_(stamps),
      seen_(std::move(stamps)),
      missing_since_set_(seen_.size(), false),
      missing_since_(seen_.size()),
      reported_(seen_.size(), false) {}

WatchEvent SourceWatch::observe(const std::vector<FileStamp>& stamps, Clock::time_point now) {
  WatchEvent event;
  if (stamps != seen_) {
    seen_ = stamps;
    last_change_ = now;
  }

  // A file missing for a moment is an editor's save under way; only one
  // missing past the grace time is reported, and only once.
  bool all_there = true;
  for (size_t i = 0; i < stamps.size() && i < seen_.size(); ++i) {
    if (stamps[i].exists) {
      missing_since_set_[i] = false;
      if (reported_[i]) event.back_again.push_back(i);
      reported_[i] = false;
      continue;
    }
    all_there = false;
    if (!missing_since_set_[i]) {
      missing_since_set_[i] = true;
      missing_since_[i] = now;
    }
    if (!reported_[i] && now - missing_since_[i] >= timing_.missing_grace) {
      reported_[i] = true;
      event.now_missing.push_back(i);
    }
  }

  if (all_there && seen_ != acted_ && now - last_change_ >= timing_.quiet) {
    acted_ = seen_;
    event.round = true;
  }
  return event;
}

}  // namespace scenario::tool
