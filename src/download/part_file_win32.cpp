// The files of a download on Windows: wide paths, FlushFileBuffers before
// the move, and MoveFileExW to put the finished file in place in one step.
#include <windows.h>

#include <algorithm>
#include <string>

#include "download/part_file.h"
#include "text/utf8_path.h"

namespace tunelark {
namespace {

// Two calls: the first only measures the UTF-8 bytes needed, the second fills a string of exactly
// that size. Empty input returns early because a length of zero makes the call fail.
std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size, nullptr, nullptr);
  return utf8;
}

// The system's message for the error, without its closing line break.
std::string Reason(DWORD error) {
  wchar_t* text = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address
  // through &text, hence the cast; the buffer is released with LocalFree.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
      reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // An error the system has no text for is given as its number.
  if (length == 0 || text == nullptr) return "system error " + std::to_string(error);
  std::wstring message(text, length);
  LocalFree(text);
  // Trailing spaces go as well as the line break, so the message fits inside a longer sentence.
  while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' ')) {
    message.pop_back();
  }
  return Utf8(message);
}

Failure WithPath(std::string_view what, const std::filesystem::path& path, DWORD error) {
  return std::string(what) + " " + PathUtf8(path) + ": " + Reason(error);
}

}  // namespace

PartFile::~PartFile() {
  if (handle_ != nullptr) CloseHandle(handle_);
}

bool PartFile::IsOpen() const { return handle_ != nullptr; }

// CREATE_ALWAYS empties the file for Emptied; OPEN_ALWAYS keeps its bytes for AtEnd and OverStart.
// FILE_SHARE_READ lets other handles read the file while it is written.
Failure PartFile::Open(const std::filesystem::path& path, PartOpening opening) {
  if (handle_ != nullptr) Close();
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            opening == PartOpening::Emptied ? CREATE_ALWAYS : OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return WithPath("cannot write", path, GetLastError());
  LARGE_INTEGER zero{};
  // The pointer goes to the end for a continuing transfer, or to byte 0 otherwise, where OverStart
  // then writes over the old bytes in place.
  if (!SetFilePointerEx(file, zero, nullptr, opening == PartOpening::AtEnd ? FILE_END : FILE_BEGIN)) {
    const DWORD error = GetLastError();
    // The handle is closed here so that handle_ stays null and nothing is left open.
    CloseHandle(file);
    return WithPath("cannot write", path, error);
  }
  handle_ = file;
  return std::nullopt;
}

Failure PartFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    // WriteFile takes a DWORD length, so each call writes at most 1 GiB; the loop carries on after
    // a partial write.
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(handle_, bytes.data(), wanted, &written, nullptr)) return Reason(GetLastError());
    // A successful write of zero bytes would loop forever, so it is reported as a full disk.
    if (written == 0) return Reason(ERROR_DISK_FULL);
    bytes.remove_prefix(written);
  }
  return std::nullopt;
}

Failure PartFile::Close() {
  if (handle_ == nullptr) return std::nullopt;
  const BOOL closed = CloseHandle(handle_);
  // handle_ is cleared even when closing fails, so the destructor does not close it a second time.
  handle_ = nullptr;
  if (!closed) return Reason(GetLastError());
  return std::nullopt;
}

std::optional<std::uint64_t> FileSize(const std::filesystem::path& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return std::nullopt;
  }
  // The size arrives in two 32-bit halves, joined here into one 64-bit number.
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

Failure CommitFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  // FlushFileBuffers needs a handle with write access, hence GENERIC_WRITE on a file that is only
  // flushed.
  HANDLE file = CreateFileW(from.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return WithPath("cannot open", from, GetLastError());
  const BOOL flushed = FlushFileBuffers(file);
  // The error is read at once, before CloseHandle can change it.
  const DWORD error = GetLastError();
  CloseHandle(file);
  if (!flushed) return "cannot write " + PathUtf8(from) + " to the disk: " + Reason(error);
  // MOVEFILE_REPLACE_EXISTING lets the new file replace one of the same name;
  // MOVEFILE_WRITE_THROUGH returns only once the move has reached the disk.
  if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return WithPath("cannot rename to", to, GetLastError());
  }
  return std::nullopt;
}

}  // namespace tunelark
