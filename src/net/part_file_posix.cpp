// The files of a download on Linux: plain descriptors, fsync before the
// rename, and the folder synced after it so that the new name lasts too.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "net/part_file.h"

namespace tunelark {
namespace {

std::string Reason(int error) { return std::strerror(error); }

FileFailure WithPath(std::string_view what, const std::filesystem::path& path, int error) {
  return std::string(what) + " " + PathUtf8(path) + ": " + Reason(error);
}

FileFailure SyncDescriptor(int descriptor) {
  if (fsync(descriptor) == 0) return std::nullopt;
  return Reason(errno);
}

}  // namespace

std::filesystem::path Utf8Path(std::string_view utf8) { return std::filesystem::path(std::string(utf8)); }

std::string PathUtf8(const std::filesystem::path& path) { return path.string(); }

PartFile::~PartFile() {
  if (descriptor_ >= 0) close(descriptor_);
}

bool PartFile::IsOpen() const { return descriptor_ >= 0; }

FileFailure PartFile::Open(const std::filesystem::path& path, bool truncate) {
  if (descriptor_ >= 0) Close();
  const int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (truncate ? O_TRUNC : 0);
  descriptor_ = open(path.c_str(), flags, 0644);
  if (descriptor_ < 0) return WithPath("cannot write", path, errno);
  return std::nullopt;
}

FileFailure PartFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(descriptor_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return Reason(written < 0 ? errno : ENOSPC);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return std::nullopt;
}

FileFailure PartFile::Close() {
  if (descriptor_ < 0) return std::nullopt;
  const int result = close(descriptor_);
  descriptor_ = -1;
  if (result != 0) return Reason(errno);
  return std::nullopt;
}

std::optional<std::uint64_t> FileSize(const std::filesystem::path& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(status.st_size);
}

FileFailure CommitFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  const int file = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return WithPath("cannot open", from, errno);
  FileFailure synced = SyncDescriptor(file);
  close(file);
  if (synced) return "cannot write " + PathUtf8(from) + " to the disk: " + *synced;
  if (rename(from.c_str(), to.c_str()) != 0) return WithPath("cannot rename to", to, errno);
  // The rename itself lives in the folder; a failed sync of it leaves the
  // finished file in place, so it is not a failure of the download.
  const std::filesystem::path folder = to.has_parent_path() ? to.parent_path() : std::filesystem::path(".");
  if (const int directory = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); directory >= 0) {
    fsync(directory);
    close(directory);
  }
  return std::nullopt;
}

}  // namespace tunelark
