/*
 * Replaces files in one step: the bytes go to FILE.new next to the target, are flushed to the
 * disk, and the temporary is renamed over the target. WriteAndReplace has one body for Windows and
 * one for POSIX with the same contract: nothing on success, otherwise the system's reason, with
 * the temporary deleted. ReadWholeFile reads a file back whole, and SetAside moves an unusable
 * file to FILE.bad.
 */
#include "download_list/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tunelark {
namespace {

#ifdef _WIN32
std::optional<std::string> WriteAndReplace(const std::filesystem::path& temporary, const std::filesystem::path& file,
                                           std::string_view bytes) {
  const HANDLE handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::system_category().message(static_cast<int>(GetLastError()));
  bool ok = true;
  while (ok && !bytes.empty()) {
    DWORD written = 0;
    // WriteFile takes a DWORD count, so the data goes in pieces no larger than this cap.
    const DWORD piece = bytes.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size());
    ok = WriteFile(handle, bytes.data(), piece, &written, nullptr) != 0;
    // A short write moves the view only by what was written; the next round writes the rest.
    bytes.remove_prefix(written);
  }
  ok = ok && FlushFileBuffers(handle) != 0;
  // The error is taken before CloseHandle, which may overwrite the last error.
  const DWORD error = ok ? 0 : GetLastError();
  CloseHandle(handle);
  if (ok && MoveFileExW(temporary.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
    return std::nullopt;
  }
  // With the writes done, the failure is the move's; otherwise it is the one saved earlier.
  const DWORD failure = ok ? GetLastError() : error;
  DeleteFileW(temporary.c_str());
  return std::system_category().message(static_cast<int>(failure));
}
#else
std::string SystemReason(int error) { return std::generic_category().message(error); }

std::optional<std::string> WriteAndReplace(const std::filesystem::path& temporary, const std::filesystem::path& file,
                                           std::string_view bytes) {
  // O_TRUNC empties a FILE.new left behind by an earlier crash instead of appending to it.
  const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (descriptor < 0) return SystemReason(errno);
  int error = 0;
  while (error == 0 && !bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    // A write cut off by a signal is simply tried again.
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) error = errno;
    else bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  if (error == 0 && ::fsync(descriptor) != 0) error = errno;
  // The descriptor is closed on every path; a close error counts only if nothing failed before it.
  if (::close(descriptor) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), file.c_str()) != 0) error = errno;
  if (error == 0) {
    // The rename itself is on the disk once the folder is.
    const int folder = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_CLOEXEC);
    if (folder >= 0) {
      ::fsync(folder);
      ::close(folder);
    }
    return std::nullopt;
  }
  ::unlink(temporary.c_str());
  return SystemReason(error);
}
#endif

}  // namespace

Failure WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
  std::error_code error;
  if (file.has_parent_path()) {
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) return error.message();
  }
  std::filesystem::path temporary = file;
  // The temporary sits in the same folder, so the rename stays on one filesystem.
  temporary += ".new";
  return WriteAndReplace(temporary, file, bytes);
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  // Reaching the end sets eof and fail, so only bad() marks a read error.
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::optional<std::filesystem::path> SetAside(const std::filesystem::path& file) {
  std::filesystem::path aside = file;
  aside += ".bad";
  std::error_code error;
  // Any error from removing an older FILE.bad is dropped, because the rename below resets `error`
  // on success; the result depends on the rename alone.
  std::filesystem::remove(aside, error);
  std::filesystem::rename(file, aside, error);
  if (error) return std::nullopt;
  return aside;
}

}  // namespace tunelark
