// The unfinished file of a download, written piece by piece and later made
// the finished file by CommitFile. Every failure comes back as the system's
// reason in plain words.
#pragma once

#include <cstdint>
#include <filesystem>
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
  // Starts the writing of what was written to the disk, without waiting
  // for it: the flush of CommitFile then finds little left to wait for,
  // and the writer goes on meanwhile. Where the system has no such call,
  // nothing.
  Failure StartWritingOut();
  // Closes the file; what was written stays in the system's cache.
  Failure Close();
  bool IsOpen() const { return handle_ != kClosed; }

 private:
  // The system's handle of the open file (a descriptor, or a HANDLE's
  // value); both systems use -1 for none.
  static constexpr std::intptr_t kClosed = -1;
  std::intptr_t handle_ = kClosed;
};

}  // namespace tunelark
