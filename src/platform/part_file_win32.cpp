// The part file on Windows: a HANDLE opened with the wide path, shared for
// reading so that the finishing can read it while it grows.
#include <windows.h>

#include <algorithm>

#include "platform/part_file.h"
#include "platform/system_reason.h"
#include "text/utf8_path.h"

namespace tunelark {
namespace {

HANDLE HandleOf(std::intptr_t value) { return reinterpret_cast<HANDLE>(value); }

}  // namespace

PartFile::~PartFile() {
  if (handle_ != kClosed) CloseHandle(HandleOf(handle_));
}

Failure PartFile::Open(const std::filesystem::path& path, PartOpening opening) {
  if (handle_ != kClosed) Close();
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            opening == PartOpening::Emptied ? CREATE_ALWAYS : OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return "cannot write " + PathUtf8(path) + ": " + SystemReason(GetLastError());
  LARGE_INTEGER zero{};
  if (!SetFilePointerEx(file, zero, nullptr, opening == PartOpening::AtEnd ? FILE_END : FILE_BEGIN)) {
    const DWORD error = GetLastError();
    CloseHandle(file);
    return "cannot write " + PathUtf8(path) + ": " + SystemReason(error);
  }
  handle_ = reinterpret_cast<std::intptr_t>(file);
  return std::nullopt;
}

Failure PartFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(HandleOf(handle_), bytes.data(), wanted, &written, nullptr)) return SystemReason(GetLastError());
    if (written == 0) return SystemReason(ERROR_DISK_FULL);
    bytes.remove_prefix(written);
  }
  return std::nullopt;
}

// FlushFileBuffers would wait for the disk; the commit's flush does that.
Failure PartFile::StartWritingOut() { return std::nullopt; }

Failure PartFile::Close() {
  if (handle_ == kClosed) return std::nullopt;
  const BOOL closed = CloseHandle(HandleOf(handle_));
  handle_ = kClosed;
  if (!closed) return SystemReason(GetLastError());
  return std::nullopt;
}

}  // namespace tunelark
