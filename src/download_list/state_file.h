// The download list kept across restarts: downloads.json in the state
// folder, JSON with a format version.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "download_list/song.h"
#include "net/failure.h"

namespace tunelark {

inline constexpr int kStateFormatVersion = 1;
inline constexpr std::string_view kStateFileName = "downloads.json";

std::string StateJson(const std::vector<Song>& songs);

struct RestoredList {
  std::vector<Song> songs;
  // Set when the file could not be used: it is moved aside as FILE.bad and
  // the list starts empty. UTF-8, for the user.
  std::optional<std::string> notice;
};

// The songs of the state file; none, without a notice, when there is no
// file yet.
RestoredList LoadStateFile(const std::filesystem::path& file);

// The reason when the file could not be written.
Failure SaveStateFile(const std::filesystem::path& file, const std::vector<Song>& songs);

}  // namespace tunelark
