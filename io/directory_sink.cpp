#include "io/directory_sink.h"

#include "io/file_set.h"
#include "io/run_lock.h"

namespace scenario {

std::optional<std::string> DirectorySink::staged(StageOutcome outcome) {
  if (!outcome.staged) {
    discard();
    return outcome.failure;
  }
  staged_.push_back(std::move(*outcome.staged));
  return std::nullopt;
}

std::optional<std::string> DirectorySink::write(const std::string& name, std::string bytes) {
  return staged(stage_file(dir_ / name, bytes));
}

std::optional<std::string> DirectorySink::write_pieces(const std::string& name, const PieceSource& source) {
  return staged(stage_file(dir_ / name, source));
}

std::optional<std::string> DirectorySink::commit() {
  std::optional<std::string> failed = commit_set(staged_);
  sync_directory(dir_);
  return failed;
}

void DirectorySink::discard() { staged_.clear(); }

PercorsoResult write_files_locked(const RouteModel& model, const std::filesystem::path& dir,
                                  std::FILE* notices) {
  LockOutcome locked = DirectoryLock::acquire(dir, notices);
  if (!locked.lock) {
    PercorsoResult result;
    result.end = PercorsoEnd::kWriteFailed;
    result.failure = locked.failure;
    return result;
  }
  DirectorySink sink(dir);
  return write_compiled_files(model, sink);
}

}  // namespace scenario
