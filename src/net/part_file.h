// The files of a download: the unfinished one written piece by piece, and
// the step that makes it the finished file. Every failure comes back as the
// system's reason in plain words.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tunelark {

using FileFailure = std::optional<std::string>;

// A UTF-8 file name or path as the system's path (UTF-16 on Windows).
std::filesystem::path Utf8Path(std::string_view utf8);
// The path as UTF-8, for messages and records.
std::string PathUtf8(const std::filesystem::path& path);

class PartFile {
 public:
  PartFile() = default;
  ~PartFile();
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;

  // Opens `path` for writing at its end, creating it; with `truncate`, what
  // it held is dropped first.
  FileFailure Open(const std::filesystem::path& path, bool truncate);
  FileFailure Write(std::string_view bytes);
  // Closes the file; what was written stays in the system's cache.
  FileFailure Close();
  bool IsOpen() const;

 private:
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int descriptor_ = -1;
#endif
};

// The size of a file, or nothing when there is none.
std::optional<std::uint64_t> FileSize(const std::filesystem::path& path);

// Writes the file's bytes to the disk, then puts it in place of `to` in one
// step, so that `to` is either what it was or the whole new file.
FileFailure CommitFile(const std::filesystem::path& from, const std::filesystem::path& to);

// The folder and those above it, made where missing.
FileFailure MakeFolder(const std::filesystem::path& folder);

}  // namespace tunelark
