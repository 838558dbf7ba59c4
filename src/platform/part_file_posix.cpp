// The part file on Linux: a plain descriptor.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/part_file.h"
#include "platform/system_reason.h"
#include "text/utf8_path.h"

namespace tunelark {

PartFile::~PartFile() {
  if (handle_ != kClosed) close(static_cast<int>(handle_));
}

Failure PartFile::Open(const std::filesystem::path& path, PartOpening opening) {
  // Reopening closes the earlier descriptor first; what that Close reports is not returned.
  if (handle_ != kClosed) Close();
  // Without O_APPEND a new descriptor writes from the first byte on.
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (opening == PartOpening::AtEnd ? O_APPEND : 0) |
                    (opening == PartOpening::Emptied ? O_TRUNC : 0);
  // Mode 0644 applies only when the file is created; OverStart sets neither O_APPEND nor O_TRUNC,
  // so writing starts at byte 0 and later bytes stay.
  const int descriptor = open(path.c_str(), flags, 0644);
  if (descriptor < 0) return "cannot write " + PathUtf8(path) + ": " + SystemReason(errno);
  handle_ = descriptor;
  return std::nullopt;
}

Failure PartFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(static_cast<int>(handle_), bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    // A write of zero bytes with bytes still left is reported as ENOSPC, so the loop cannot spin.
    if (written <= 0) return SystemReason(written < 0 ? errno : ENOSPC);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return std::nullopt;
}

Failure PartFile::StartWritingOut() {
  // Offset 0 with length 0 covers the whole file to its end, and SYNC_FILE_RANGE_WRITE starts the
  // write-out without waiting.
  if (sync_file_range(static_cast<int>(handle_), 0, 0, SYNC_FILE_RANGE_WRITE) != 0) return SystemReason(errno);
  return std::nullopt;
}

Failure PartFile::Close() {
  if (handle_ == kClosed) return std::nullopt;
  const int result = close(static_cast<int>(handle_));
  // Cleared before the result is checked, so the destructor never closes the descriptor a second
  // time.
  handle_ = kClosed;
  if (result != 0) return SystemReason(errno);
  return std::nullopt;
}

}  // namespace tunelark
