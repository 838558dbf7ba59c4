#include "song/download_archive.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "net/wire_address.h"
#include "platform/durable_file.h"
#include "text/utf8_path.h"

namespace tunelark {

std::string DownloadArchive::Line(std::string_view site, std::string_view audioAddress) {
  // Escaped as on the wire, so that no byte of a page can split the line.
  return std::string(site) + ' ' + EscapeUnsendableBytes(audioAddress);
}

std::optional<std::string> DownloadArchive::Load(const std::filesystem::path& file) {
  file_ = file;
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return std::nullopt;
  errno = 0;
  std::ifstream in(file, std::ios::binary);
  for (std::string line; in && std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines_.insert(std::move(line));
  }
  if (in.bad() || (!in.eof() && in.fail())) {
    return "cannot read the download archive " + PathUtf8(file) + (errno != 0 ? ": " + std::string(std::strerror(errno)) : "");
  }
  return std::nullopt;
}

bool DownloadArchive::Contains(std::string_view site, std::string_view audioAddress) const {
  const std::lock_guard lock(mutex_);
  return lines_.contains(Line(site, audioAddress));
}

std::optional<std::string> DownloadArchive::Add(std::string_view site, std::string_view audioAddress) {
  const std::string line = Line(site, audioAddress);
  const std::lock_guard lock(mutex_);
  if (!lines_.insert(line).second) return std::nullopt;
  // The file is written whole and renamed over the old one, so that a crash
  // never leaves half a line nor loses the lines before it; those are read
  // again rather than taken from memory, so that the file keeps its order
  // and what another run added meanwhile.
  std::string text;
  std::error_code error;
  if (std::filesystem::exists(file_, error)) {
    std::optional<std::string> held = ReadWholeFile(file_);
    if (!held) return "cannot add to the download archive " + PathUtf8(file_) + ": it cannot be read";
    text = std::move(*held);
    if (!text.empty() && text.back() != '\n') text += '\n';
  }
  text += line;
  text += '\n';
  if (Failure failure = WriteFileAtomically(file_, text)) {
    return "cannot add to the download archive " + PathUtf8(file_) + ": " + *failure;
  }
  return std::nullopt;
}

}  // namespace tunelark
