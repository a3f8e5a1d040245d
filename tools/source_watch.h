// Telling when an author has saved a source. The files are looked at every
// few milliseconds (whether they exist, their size, their modification time
// and, where the system gives one, the identity of the file, which an
// editor's save by renaming a new file over the old one changes); a change
// becomes a round once the files have been quiet for a short while, so that
// one save gives one round however many writes and renames the editor makes
// of it. A source that is missing is waited for; one that stays missing
// past a grace time is reported, once, until it comes back.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace scenario::tool {

// What a look at one file sees. Two looks that see the same stamp saw the
// same file. The modification time alone is not enough: a file system keeps
// it in ticks of a few milliseconds (or coarser), so two saves of the same
// size within one tick look alike, and the later one would never be
// compiled. A source up to kHashedSize is therefore also read and hashed.
struct FileStamp {
  bool exists = false;
  std::uintmax_t size = 0;
  std::int64_t modified = 0;   // ticks of the file clock
  std::uint64_t identity = 0;  // the inode, or on Windows the file index; 0 when unknown
  std::uint64_t content = 0;   // a hash of the bytes; 0 for a larger file

  bool operator==(const FileStamp&) const = default;
};

// Sources larger than this are told apart by size, time and identity only.
inline constexpr std::uintmax_t kHashedSize = 8u << 20;

[[nodiscard]] FileStamp stamp_of(const std::filesystem::path& path);

struct WatchTiming {
  // A change becomes a round once no further change has been seen for this
  // long.
  std::chrono::milliseconds quiet{40};
  // A missing source is reported once it has been missing this long.
  std::chrono::milliseconds missing_grace{1500};
};

// What one look asks of the watcher.
struct WatchEvent {
  bool round = false;                 // the sources changed and are quiet: compile again
  std::vector<size_t> now_missing;    // files (by index) missing past the grace time, reported now
  std::vector<size_t> back_again;     // files reported missing that are there again
};

class SourceWatch {
 public:
  using Clock = std::chrono::steady_clock;

  // Watches the files as they stand in `stamps` (the stamps of the round
  // just made); a later change to any of them asks for a round.
  SourceWatch(std::vector<FileStamp> stamps, WatchTiming timing);

  // One look at the files, given as their stamps seen at time `now`.
  [[nodiscard]] WatchEvent observe(const std::vector<FileStamp>& stamps, Clock::time_point now);

 private:
  WatchTiming timing_;
  std::vector<FileStamp> acted_;  // the stamps the last round was made of
  std::vector<FileStamp> seen_;   // the stamps of the last look
  Clock::time_point last_change_{};
  std::vector<bool> missing_since_set_;
  std::vector<Clock::time_point> missing_since_;
  std::vector<bool> reported_;
};

}  // namespace scenario::tool
