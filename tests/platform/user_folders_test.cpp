// The user's folders by the XDG rules: the variables when absolute, the
// defaults below home, and the music folder from user-dirs.dirs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "loopback_server.h"
#include "platform/user_folders.h"
#include "scratch_folder.h"
#include "scratch_home.h"

namespace tunelark {
namespace {

using testing::ScopedEnv;

using UserFoldersTest = testing::ScratchHomeTest;

// With the fixture's environment, the config folder is under config_ and the state folder falls
// back to home_/.local/state. An absolute XDG_STATE_HOME is taken; a relative XDG_CONFIG_HOME is
// ignored in favour of home_/.config.
TEST_F(UserFoldersTest, FoldersFollowTheXdgVariables) {
  EXPECT_EQ(ConfigFolder(), config_ / "tunelark");
  EXPECT_EQ(StateFolder(), home_ / ".local/state/tunelark");
  const ScopedEnv state("XDG_STATE_HOME", (scratch_.Path() / "state").string());
  EXPECT_EQ(StateFolder(), scratch_.Path() / "state" / "tunelark");
  const ScopedEnv relative("XDG_CONFIG_HOME", "relative/config");
  EXPECT_EQ(ConfigFolder(), home_ / ".config/tunelark");
}

// Taken as given are a $HOME/ prefix, leading spaces and an absolute path. An empty file, a
// relative path, $HOMEWARD (which is not $HOME followed by /) and an unquoted value all fall back
// to home_/Music.
TEST_F(UserFoldersTest, TheMusicFolderComesFromUserDirs) {
  const std::vector<std::pair<std::string, std::filesystem::path>> cases{
      {"", home_ / "Music"},
      {"# written by xdg-user-dirs-update\nXDG_MUSIC_DIR=\"$HOME/音乐\"\n", home_ / "音乐"},
      {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_MUSIC_DIR=\"/srv/music\"\n", "/srv/music"},
      {"XDG_MUSIC_DIR=\"$HOME/\"\n", home_},
      {"XDG_MUSIC_DIR=\"relative\"\n", home_ / "Music"},
      {"XDG_MUSIC_DIR=\"$HOMEWARD/x\"\n", home_ / "Music"},
      {"XDG_MUSIC_DIR=$HOME/unquoted\n", home_ / "Music"},
  };
  for (const auto& [dirs, music] : cases) {
    WriteDirs(dirs);
    EXPECT_EQ(MusicFolder(), music) << dirs;
  }
}

}  // namespace
}  // namespace tunelark
