// The durable file steps that are the same on every system, all built on
// the part file and CommitFile of the system's half.
#include "platform/durable_file.h"

#include <fstream>
#include <system_error>

#include "platform/large_buffer.h"
#include "platform/part_file.h"
#include "text/utf8_path.h"

namespace tunelark {

Failure WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
  if (file.has_parent_path()) {
    if (Failure failure = MakeFolder(file.parent_path())) return failure;
  }
  std::filesystem::path temporary = file;
  temporary += ".new";
  PartFile part;
  // What is at FILE.new and could not be opened is not ours to remove.
  if (Failure failure = part.Open(temporary, PartOpening::Emptied)) return failure;
  Failure failure = part.Write(bytes);
  if (Failure closed = part.Close(); !failure) failure = std::move(closed);
  if (!failure) failure = CommitFile(temporary, file);
  if (failure) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
  }
  return failure;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  // Read in large blocks: a song of many megabytes taken a character at a
  // time costs more than its copy onto a stick.
  constexpr std::size_t kBlock = std::size_t{1} << 20;
  std::string bytes;
  std::error_code error;
  if (const auto size = std::filesystem::file_size(file, error); !error) {
    bytes.reserve(size + kBlock);
    AdviseLargeBuffer(bytes.data(), bytes.capacity());
  }
  for (std::size_t have = 0;; have = bytes.size()) {
    bytes.resize(have + kBlock);
    in.read(bytes.data() + have, static_cast<std::streamsize>(kBlock));
    bytes.resize(have + static_cast<std::size_t>(in.gcount()));
    if (!in) break;
  }
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::optional<std::filesystem::path> SetAside(const std::filesystem::path& file) {
  std::filesystem::path aside = file;
  aside += ".bad";
  std::error_code error;
  std::filesystem::remove(aside, error);
  std::filesystem::rename(file, aside, error);
  if (error) return std::nullopt;
  return aside;
}

Failure MakeFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return "cannot create the folder " + PathUtf8(folder) + ": " + error.message();
  return std::nullopt;
}

}  // namespace tunelark
