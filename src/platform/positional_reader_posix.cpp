// Positional reads on Linux: pread, retried when a signal breaks it off.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/positional_reader.h"
#include "platform/system_reason.h"

namespace tunelark {

PositionalReader::~PositionalReader() {
  if (handle_ != kClosed) close(static_cast<int>(handle_));
}

std::optional<std::string> PositionalReader::Open(const char* utf8Path) {
  if (handle_ != kClosed) close(static_cast<int>(handle_));
  const int descriptor = open(utf8Path, O_RDONLY | O_CLOEXEC);
  // On a failed open the reader is left closed rather than holding the descriptor closed just
  // above.
  handle_ = descriptor < 0 ? kClosed : descriptor;
  if (descriptor < 0) return SystemReason(errno);
  return std::nullopt;
}

long long PositionalReader::ReadAt(std::uint8_t* buffer, std::size_t size, std::int64_t offset) {
  while (true) {
    const ssize_t got = pread(static_cast<int>(handle_), buffer, size, offset);
    // Only EINTR is retried. Other failures return pread's -1, and 0 means the offset is at or
    // past the file's current end, which a later call may pass as the file grows.
    if (got < 0 && errno == EINTR) continue;
    return got;
  }
}

}  // namespace tunelark
