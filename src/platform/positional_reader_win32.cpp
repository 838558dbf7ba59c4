// Positional reads on Windows: ReadFile at an OVERLAPPED offset on a
// synchronous handle, shared so that the download keeps writing the file.
#include <windows.h>

#include <algorithm>

#include "platform/positional_reader.h"
#include "platform/system_reason.h"
#include "text/utf8_path.h"

namespace tunelark {
namespace {

HANDLE HandleOf(std::intptr_t value) { return reinterpret_cast<HANDLE>(value); }

}  // namespace

PositionalReader::~PositionalReader() {
  if (handle_ != kClosed) CloseHandle(HandleOf(handle_));
}

std::optional<std::string> PositionalReader::Open(const char* utf8Path) {
  if (handle_ != kClosed) CloseHandle(HandleOf(handle_));
  const HANDLE file = CreateFileW(Utf8Path(utf8Path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  handle_ = file == INVALID_HANDLE_VALUE ? kClosed : reinterpret_cast<std::intptr_t>(file);
  if (file == INVALID_HANDLE_VALUE) return SystemReason(GetLastError());
  return std::nullopt;
}

long long PositionalReader::ReadAt(std::uint8_t* buffer, std::size_t size, std::int64_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
  const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  DWORD got = 0;
  if (!ReadFile(HandleOf(handle_), buffer, wanted, &got, &at)) {
    // Reading at or past the end of the file is the end, not a failure.
    return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
  }
  return got;
}

}  // namespace tunelark
