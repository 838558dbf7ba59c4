// A file read at any offset without a shared position, so that a reader can
// go back to a header while the file still grows behind the writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tunelark {

class PositionalReader {
 public:
  PositionalReader() = default;
  ~PositionalReader();
  PositionalReader(const PositionalReader&) = delete;
  PositionalReader& operator=(const PositionalReader&) = delete;

  // Opens the file, given as a UTF-8 path, for reading, leaving others free
  // to write it; the system's reason when it cannot.
  std::optional<std::string> Open(const char* utf8Path);
  // Up to `size` bytes at `offset`: how many came, 0 at the end of what the
  // file holds now, below 0 on a failed read.
  long long ReadAt(std::uint8_t* buffer, std::size_t size, std::int64_t offset);

 private:
  // A descriptor or a HANDLE's value; -1 for none on both systems.
  static constexpr std::intptr_t kClosed = -1;
  std::intptr_t handle_ = kClosed;
};

}  // namespace tunelark
