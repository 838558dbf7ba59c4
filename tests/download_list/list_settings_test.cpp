// The settings file: saved and loaded, a bad one set aside, the default folder.
#include <gtest/gtest.h>

#include <fstream>

#include "download_list/list_settings.h"
#include "platform/user_folders.h"
#include "loopback_server.h"
#include "scratch_folder.h"

namespace tunelark {
namespace {

using testing::FileNames;
using testing::ReadBytes;
using testing::ScopedEnv;
using testing::ScratchFolder;

class ListSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(config_); }
  void WriteDirs(const std::string& text) { std::ofstream(config_ / "user-dirs.dirs") << text; }

  ScratchFolder scratch_;
  std::filesystem::path home_ = scratch_.Path() / "home";
  std::filesystem::path config_ = scratch_.Path() / "config";
  ScopedEnv homeVariable_{"HOME", home_.string()};
  ScopedEnv configVariable_{"XDG_CONFIG_HOME", config_.string()};
  ScopedEnv stateVariable_{"XDG_STATE_HOME", std::nullopt};
};

TEST_F(ListSettingsTest, TheDefaultFolderIsTheMusicFolder) {
  WriteDirs("XDG_MUSIC_DIR=\"/srv/music\"\n");
  EXPECT_EQ(DefaultListSettings().folder, MusicFolder());
  EXPECT_EQ(DefaultListSettings().folder, "/srv/music");
}

TEST_F(ListSettingsTest, SettingsComeBackAsSaved) {
  const std::filesystem::path file = ConfigFolder() / kSettingsFileName;
  EXPECT_EQ(LoadSettings(file).settings.songsAtOnce, kDefaultSongsAtOnce);
  const ListSettings saved{scratch_.Path() / "歌曲", 8, "%(site)s-%(id)s.%(ext)s", true, {SongFormat::M4a, true}};
  ASSERT_FALSE(SaveSettings(file, saved));
  const LoadedSettings loaded = LoadSettings(file);
  ASSERT_FALSE(loaded.notice) << *loaded.notice;
  EXPECT_EQ(loaded.settings.folder, saved.folder);
  EXPECT_EQ(loaded.settings.songsAtOnce, 8);
  EXPECT_EQ(loaded.settings.nameTemplate, saved.nameTemplate);
  EXPECT_TRUE(loaded.settings.watchClipboard);
  EXPECT_EQ(loaded.settings.finish.format, SongFormat::M4a);
  EXPECT_TRUE(loaded.settings.finish.evenLoudness);
}

// The format and the loudness never cost the user the rest of the file: a
// value this version does not know means the song stays as it comes.
TEST_F(ListSettingsTest, FormatAndLoudnessFallBackToTheFileAsItComes) {
  struct Case {
    const char* lines;
    SongFormat format;
    bool evenLoudness;
  };
  const Case cases[] = {
      {"format=mp3\neven_loudness=true\n", SongFormat::Mp3, true},
      {"format=keep\neven_loudness=false\n", SongFormat::Keep, false},
      {"format=m4a\n", SongFormat::M4a, false},
      {"format=opus\neven_loudness=yes\n", SongFormat::Keep, false},
      {"format=MP3\n", SongFormat::Keep, false},
      {"format=\neven_loudness=\n", SongFormat::Keep, false},
      {"", SongFormat::Keep, false},
  };
  const std::filesystem::path file = config_ / kSettingsFileName;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    std::ofstream(file) << "songs_at_once=4\n" << c.lines;
    const LoadedSettings loaded = LoadSettings(file);
    EXPECT_FALSE(loaded.notice);
    EXPECT_EQ(loaded.settings.songsAtOnce, 4);
    EXPECT_EQ(loaded.settings.finish.format, c.format);
    EXPECT_EQ(loaded.settings.finish.evenLoudness, c.evenLoudness);
  }
}

TEST_F(ListSettingsTest, UnknownKeysAndMissingOnesLeaveTheRest) {
  const std::filesystem::path file = config_ / kSettingsFileName;
  std::ofstream(file) << "# comment\r\nsongs_at_once=5\r\ncolour=blue\r\n";
  const LoadedSettings loaded = LoadSettings(file);
  EXPECT_FALSE(loaded.notice);
  EXPECT_EQ(loaded.settings.songsAtOnce, 5);
  EXPECT_EQ(loaded.settings.folder, home_ / "Music");
  EXPECT_FALSE(loaded.settings.watchClipboard);
}

TEST_F(ListSettingsTest, ABadFileGivesTheDefaultsAndIsKeptAside) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"songs_at_once=9\n", "songs at once"},
      {"songs_at_once=two\n", "songs at once"},
      {"watch_clipboard=yes\n", "clipboard"},
      {"file_name_template=%(artist)s\n", "template"},
      {"folder=\n", "empty folder"},
      {"just words\n", "without"},
  };
  const std::filesystem::path file = config_ / kSettingsFileName;
  for (const auto& [text, why] : cases) {
    std::ofstream(file) << "watch_clipboard=true\n" << text;
    const LoadedSettings loaded = LoadSettings(file);
    ASSERT_TRUE(loaded.notice) << text;
    EXPECT_NE(loaded.notice->find(why), std::string::npos) << *loaded.notice;
    EXPECT_FALSE(loaded.settings.watchClipboard) << text;
    EXPECT_EQ(loaded.settings.songsAtOnce, kDefaultSongsAtOnce);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(ReadBytes(config_ / "tunelark.conf.bad"), "watch_clipboard=true\n" + text);
  }
}

}  // namespace
}  // namespace tunelark
