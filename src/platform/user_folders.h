// Where the program keeps its files, and where songs go by default, as the
// desktop has them.
#pragma once

#include <filesystem>

namespace tunelark {

// The folder of the state file and the archive: $XDG_STATE_HOME/tunelark
// (default ~/.local/state/tunelark); on Windows %LOCALAPPDATA%\Tunelark (the
// LocalAppData known folder when the variable is not set).
std::filesystem::path StateFolder();

// The folder of the settings: $XDG_CONFIG_HOME/tunelark (default
// ~/.config/tunelark); on Windows %APPDATA%\Tunelark.
std::filesystem::path ConfigFolder();

// The user's music folder: XDG_MUSIC_DIR of $XDG_CONFIG_HOME/user-dirs.dirs,
// else ~/Music; on Windows the Music known folder.
std::filesystem::path MusicFolder();

}  // namespace tunelark
