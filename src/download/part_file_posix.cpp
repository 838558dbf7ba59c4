// The files of a download on Linux: plain descriptors, fsync before the
// rename, and the folder synced after it so that the new name lasts too.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "download/part_file.h"
#include "text/utf8_path.h"

namespace tunelark {
namespace {

std::string Reason(int error) { return std::strerror(error); }

Failure WithPath(std::string_view what, const std::filesystem::path& path, int error) {
  return std::string(what) + " " + PathUtf8(path) + ": " + Reason(error);
}

Failure SyncDescriptor(int descriptor) {
  if (fsync(descriptor) == 0) return std::nullopt;
  return Reason(errno);
}

}  // namespace

PartFile::~PartFile() {
  if (descriptor_ >= 0) close(descriptor_);
}

bool PartFile::IsOpen() const { return descriptor_ >= 0; }

Failure PartFile::Open(const std::filesystem::path& path, PartOpening opening) {
  if (descriptor_ >= 0) Close();
  // Without O_APPEND a new descriptor writes from the first byte on.
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (opening == PartOpening::AtEnd ? O_APPEND : 0) |
                    (opening == PartOpening::Emptied ? O_TRUNC : 0);
  descriptor_ = open(path.c_str(), flags, 0644);
  if (descriptor_ < 0) return WithPath("cannot write", path, errno);
  return std::nullopt;
}

Failure PartFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(descriptor_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return Reason(written < 0 ? errno : ENOSPC);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return std::nullopt;
}

Failure PartFile::Close() {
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

Failure CommitFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  const int file = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return WithPath("cannot open", from, errno);
  Failure synced = SyncDescriptor(file);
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
