#include "song/download_archive.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "text/utf8_path.h"
#include "net/wire_address.h"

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
  errno = 0;
  std::ofstream out(file_, std::ios::binary | std::ios::app);
  out << line << '\n' << std::flush;
  if (out) return std::nullopt;
  return "cannot add to the download archive " + PathUtf8(file_) + (errno != 0 ? ": " + std::string(std::strerror(errno)) : "");
}

}  // namespace tunelark
