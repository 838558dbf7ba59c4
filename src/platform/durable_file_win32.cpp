// The commit on Windows: FlushFileBuffers before the move, and MoveFileExW
// to put the new file in place in one step, through to the disk.
#include <windows.h>

#include "platform/durable_file.h"
#include "platform/system_reason.h"
#include "text/utf8_path.h"

namespace tunelark {
namespace {

Failure WithPath(std::string_view what, const std::filesystem::path& path, DWORD error) {
  return std::string(what) + " " + PathUtf8(path) + ": " + SystemReason(error);
}

}  // namespace

std::optional<std::uint64_t> FileSize(const std::filesystem::path& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return std::nullopt;
  }
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

Failure CommitFile(const std::filesystem::path& from, const std::filesystem::path& to, NewName /*name*/) {
  HANDLE file = CreateFileW(from.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return WithPath("cannot open", from, GetLastError());
  const BOOL flushed = FlushFileBuffers(file);
  const DWORD error = GetLastError();
  CloseHandle(file);
  if (!flushed) return "cannot write " + PathUtf8(from) + " to the disk: " + SystemReason(error);
  if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return WithPath("cannot rename to", to, GetLastError());
  }
  return std::nullopt;
}

// MOVEFILE_WRITE_THROUGH has written each rename already.
void SyncFolder(const std::filesystem::path& /*folder*/) {}

}  // namespace tunelark
