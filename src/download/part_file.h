// The files of a download: the unfinished one written piece by piece, and
// the step that makes it the finished file. Every failure comes back as the
// system's reason in plain words.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "net/failure.h"

namespace tunelark {

// Where the writing of an unfinished file starts.
enum class PartOpening {
  AtEnd,      // after what it holds: a transfer that continues it
  Emptied,    // what it held is dropped first
  OverStart,  // at its first byte, what lies further on kept until
              // written over: the same song sent again from its start
};

class PartFile {
 public:
  PartFile() = default;
  ~PartFile();
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;

  // Opens `path` for writing, creating it.
  Failure Open(const std::filesystem::path& path, PartOpening opening);
  Failure Write(std::string_view bytes);
  // Closes the file; what was written stays in the system's cache.
  Failure Close();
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
Failure CommitFile(const std::filesystem::path& from, const std::filesystem::path& to);

// The folder and those above it, made where missing.
Failure MakeFolder(const std::filesystem::path& folder);

}  // namespace tunelark
