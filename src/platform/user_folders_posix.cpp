// The user's folders on Linux, by the XDG base directory rules and the
// user-dirs.dirs file that xdg-user-dirs keeps.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/user_folders.h"

namespace tunelark {
namespace {

constexpr std::string_view kProgramFolder = "tunelark";

std::filesystem::path Home() {
  const char* home = std::getenv("HOME");
  return home != nullptr ? std::filesystem::path(home) : std::filesystem::path();
}

// An XDG base folder: the variable when it holds an absolute path (the
// XDG base directory rules ignore relative ones), else the default below home.
std::filesystem::path BaseFolder(const char* variable, const char* belowHome) {
  const char* value = std::getenv(variable);
  if (value != nullptr && value[0] == '/') return value;
  return Home() / belowHome;
}

// The value of XDG_MUSIC_DIR in user-dirs.dirs: "$HOME/Music" or an
// absolute path in double quotes.
std::filesystem::path MusicDirOf(std::istream& dirs) {
  constexpr std::string_view kKey = "XDG_MUSIC_DIR=";
  for (std::string line; std::getline(dirs, line);) {
    std::string_view text(line);
    text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
    if (!text.starts_with(kKey)) continue;
    text.remove_prefix(kKey.size());
    if (text.size() < 2 || text.front() != '"' || text.find('"', 1) == std::string_view::npos) continue;
    text = text.substr(1, text.find('"', 1) - 1);
    constexpr std::string_view kHome = "$HOME";
    if (text.starts_with(kHome) && (text.size() == kHome.size() || text[kHome.size()] == '/')) {
      text.remove_prefix(kHome.size());
      while (!text.empty() && text.front() == '/') text.remove_prefix(1);
      return text.empty() ? Home() : Home() / std::string(text);
    }
    if (text.starts_with("/")) return std::string(text);
  }
  return {};
}

}  // namespace

std::filesystem::path StateFolder() { return BaseFolder("XDG_STATE_HOME", ".local/state") / kProgramFolder; }
std::filesystem::path ConfigFolder() { return BaseFolder("XDG_CONFIG_HOME", ".config") / kProgramFolder; }

std::filesystem::path MusicFolder() {
  std::ifstream dirs(BaseFolder("XDG_CONFIG_HOME", ".config") / "user-dirs.dirs");
  if (dirs) {
    std::filesystem::path music = MusicDirOf(dirs);
    if (!music.empty()) return music;
  }
  return Home() / "Music";
}

}  // namespace tunelark
