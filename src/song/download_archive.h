// The download archive: a line per song downloaded, its site's key and its
// audio address, so that a list run again fetches only what is new; the
// file of the command line's --download-archive, and the download list's
// history. Shared by the threads that download.
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace tunelark {

// The download list's archive, in the state folder beside the list.
inline constexpr std::string_view kListArchiveFileName = "archive.txt";

class DownloadArchive {
 public:
  // The songs the file lists; an absent file lists none. The reason when
  // the file is there but cannot be read.
  std::optional<std::string> Load(const std::filesystem::path& file);

  bool Contains(std::string_view site, std::string_view audioAddress) const;
  // Adds the song's line to the file, rewriting it whole; the reason when
  // that fails, the file then as it was.
  std::optional<std::string> Add(std::string_view site, std::string_view audioAddress);

 private:
  static std::string Line(std::string_view site, std::string_view audioAddress);

  std::filesystem::path file_;
  mutable std::mutex mutex_;
  std::set<std::string, std::less<>> lines_;
};

}  // namespace tunelark
