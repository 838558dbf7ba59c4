// The commit on Linux: fsync before the rename, and the folder synced after
// it so that the new name lasts too.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/durable_file.h"
#include "platform/system_reason.h"
#include "text/utf8_path.h"

namespace tunelark {
namespace {

Failure WithPath(std::string_view what, const std::filesystem::path& path, int error) {
  return std::string(what) + " " + PathUtf8(path) + ": " + SystemReason(error);
}

}  // namespace

std::optional<std::uint64_t> FileSize(const std::filesystem::path& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(status.st_size);
}

Failure CommitFile(const std::filesystem::path& from, const std::filesystem::path& to, NewName name) {
  const int file = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return WithPath("cannot open", from, errno);
  const int synced = fsync(file) == 0 ? 0 : errno;
  close(file);
  if (synced != 0) return "cannot write " + PathUtf8(from) + " to the disk: " + SystemReason(synced);
  if (rename(from.c_str(), to.c_str()) != 0) return WithPath("cannot rename to", to, errno);
  // The rename itself lives in the folder; a failed sync of it leaves the
  // new file in place, so it is not a failure of the commit.
  if (name == NewName::Synced) SyncFolder(to.has_parent_path() ? to.parent_path() : std::filesystem::path("."));
  return std::nullopt;
}

void SyncFolder(const std::filesystem::path& folder) {
  if (const int directory = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); directory >= 0) {
    fsync(directory);
    close(directory);
  }
}

}  // namespace tunelark
