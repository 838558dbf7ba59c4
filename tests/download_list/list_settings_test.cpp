// The settings file: saved and loaded, a bad one set aside, the default folder.
#include <gtest/gtest.h>

#include <fstream>

#include "download_list/list_settings.h"
#include "platform/user_folders.h"
#include "loopback_server.h"
#include "scratch_folder.h"
#include "scratch_home.h"

namespace tunelark {
namespace {

using testing::FileNames;
using testing::ReadBytes;
using testing::ScopedEnv;

using ListSettingsTest = testing::ScratchHomeTest;

// Writes an XDG user-dirs entry naming /srv/music, then expects DefaultListSettings to give that
// folder both as MusicFolder reports it and as the literal path, so the default folder follows
// MusicFolder.
TEST_F(ListSettingsTest, TheDefaultFolderIsTheMusicFolder) {
  WriteDirs("XDG_MUSIC_DIR=\"/srv/music\"\n");
  EXPECT_EQ(DefaultListSettings().folder, MusicFolder());
  EXPECT_EQ(DefaultListSettings().folder, "/srv/music");
}

TEST_F(ListSettingsTest, SettingsComeBackAsSaved) {
  const std::filesystem::path file = ConfigFolder() / kSettingsFileName;
  // Loaded before this test saves anything, the count still comes back as kDefaultSongsAtOnce, so
  // a load with no saved values falls back to the defaults.
  EXPECT_EQ(LoadSettings(file).settings.songsAtOnce, kDefaultSongsAtOnce);
  // Each value differs from what a load without it gives: a non-ASCII folder, 8 songs at once, a
  // template, clipboard watching on, and M4a with even loudness.
  const ListSettings saved{scratch_.Path() / "歌曲", 8, "%(site)s-%(id)s.%(ext)s", true, {SongFormat::M4a, true}, {}};
  // SaveSettings returns something that tests false on success, so a true return means the save
  // failed.
  ASSERT_FALSE(SaveSettings(file, saved));
  const LoadedSettings loaded = LoadSettings(file);
  // An empty notice means the file was read without complaint; the streamed *notice is only
  // evaluated when the assertion fails, which is when the notice has a value.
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
  // format and evenLoudness are what the load must give for these lines, which follow
  // songs_at_once=4.
  struct Case {
    const char* lines;
    SongFormat format;
    bool evenLoudness;
  };
  // "opus" is no known format and "yes" is no boolean, so both fall back to Keep and false; "MP3"
  // shows that only lower-case names match; an empty value and a missing key fall back the same
  // way.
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
    // The ofstream truncates the file on each round, so each case is read from its own lines only.
    std::ofstream(file) << "songs_at_once=4\n" << c.lines;
    const LoadedSettings loaded = LoadSettings(file);
    // Unknown values here raise no notice, while "watch_clipboard=yes" in
    // ABadLineIsNamedAndTheRestIsTaken does.
    EXPECT_FALSE(loaded.notice);
    EXPECT_EQ(loaded.settings.songsAtOnce, 4);
    EXPECT_EQ(loaded.settings.finish.format, c.format);
    EXPECT_EQ(loaded.settings.finish.evenLoudness, c.evenLoudness);
  }
}

// The export to a car stick offers its last choices again; a value the
// dialog does not offer falls back to the default.
TEST_F(ListSettingsTest, TheCarStickChoicesComeBackOrFallBackToTheDefaults) {
  // evenLoudness here says whether car.loudness holds a value, not a stored bool.
  struct Case {
    const char* lines;
    long bitRate;
    CarNames names;
    bool evenLoudness;
  };
  // In the third case 100000, "short" and "maybe" are each outside what is offered, so they become
  // 320000, Number and loudness on; the second case shows loudness is on when its key is missing.
  const Case cases[] = {
      {"car_bitrate=192000\ncar_names=number-only\ncar_even_loudness=false\n", 192000, CarNames::NumberOnly, false},
      {"car_bitrate=128000\ncar_names=title\n", 128000, CarNames::Title, true},
      {"car_bitrate=100000\ncar_names=short\ncar_even_loudness=maybe\n", 320000, CarNames::Number, true},
      {"", 320000, CarNames::Number, true},
  };
  const std::filesystem::path file = config_ / kSettingsFileName;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    std::ofstream(file) << "songs_at_once=4\n" << c.lines;
    const LoadedSettings loaded = LoadSettings(file);
    EXPECT_FALSE(loaded.notice);
    EXPECT_EQ(loaded.settings.songsAtOnce, 4);
    EXPECT_EQ(loaded.settings.car.bitRate, c.bitRate);
    EXPECT_EQ(loaded.settings.car.names, c.names);
    EXPECT_EQ(loaded.settings.car.loudness.has_value(), c.evenLoudness);
    // And back through the file as written.
    ASSERT_FALSE(SaveSettings(file, loaded.settings));
    const ListSettings again = LoadSettings(file).settings;
    EXPECT_EQ(again.car.bitRate, c.bitRate);
    EXPECT_EQ(again.car.names, c.names);
    EXPECT_EQ(again.car.loudness, loaded.settings.car.loudness);
  }
}

// CRLF endings, a "#" comment and the unknown key colour raise no notice; the missing folder and
// clipboard keys take home_/Music and false.
TEST_F(ListSettingsTest, UnknownKeysAndMissingOnesLeaveTheRest) {
  const std::filesystem::path file = config_ / kSettingsFileName;
  std::ofstream(file) << "# comment\r\nsongs_at_once=5\r\ncolour=blue\r\n";
  const LoadedSettings loaded = LoadSettings(file);
  EXPECT_FALSE(loaded.notice);
  EXPECT_EQ(loaded.settings.songsAtOnce, 5);
  EXPECT_EQ(loaded.settings.folder, home_ / "Music");
  EXPECT_FALSE(loaded.settings.watchClipboard);
}

// A line the reader cannot take costs only its own setting: the others
// are read, the file stays where it is, and the notice names the line.
TEST_F(ListSettingsTest, ABadLineIsNamedAndTheRestIsTaken) {
  // why is a piece of text the notice must contain for that line.
  struct Case {
    const char* line;
    const char* why;
  };
  // Rejected here: 11 and "two" as counts, "yes" as a clipboard boolean, a template with
  // %(artist)s, an empty folder, and a line with no "=".
  const Case cases[] = {
      {"songs_at_once=11", "songs at once"},
      {"songs_at_once=two", "songs at once"},
      {"watch_clipboard=yes", "clipboard"},
      {"file_name_template=%(artist)s", "template"},
      {"folder=", "empty folder"},
      {"just words", "without"},
  };
  const std::filesystem::path file = config_ / kSettingsFileName;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string text = std::string("folder=/srv/歌曲\n") + c.line + "\nsongs_at_once=7\nwatch_clipboard=true\n";
    std::ofstream(file) << text;
    const LoadedSettings loaded = LoadSettings(file);
    ASSERT_TRUE(loaded.notice);
    // The notice quotes the line number and the line as written.
    EXPECT_NE(loaded.notice->find(std::string("line 2 \"") + c.line + "\""), std::string::npos) << *loaded.notice;
    EXPECT_NE(loaded.notice->find(c.why), std::string::npos) << *loaded.notice;
    EXPECT_EQ(loaded.settings.folder, std::filesystem::path("/srv/歌曲"));
    EXPECT_EQ(loaded.settings.songsAtOnce, 7);
    EXPECT_TRUE(loaded.settings.watchClipboard);
    // The file's bytes are unchanged and no tunelark.conf.bad appears: a bad line does not set the
    // file aside.
    EXPECT_EQ(ReadBytes(file), text);
    EXPECT_FALSE(std::filesystem::exists(config_ / "tunelark.conf.bad"));
  }
}

// A [General] header, blanks around key and value, ";" comments and CRLF endings are all accepted.
TEST_F(ListSettingsTest, SectionHeadersAndBlanksAroundKeysAreTaken) {
  const std::filesystem::path file = config_ / kSettingsFileName;
  std::ofstream(file) << "[General]\r\n  songs_at_once = 6 \r\n; old comment\r\nwatch_clipboard=true\r\n";
  const LoadedSettings loaded = LoadSettings(file);
  EXPECT_FALSE(loaded.notice) << *loaded.notice;
  EXPECT_EQ(loaded.settings.songsAtOnce, 6);
  EXPECT_TRUE(loaded.settings.watchClipboard);
}

TEST_F(ListSettingsTest, SeveralBadLinesAreEachNamed) {
  const std::filesystem::path file = config_ / kSettingsFileName;
  std::ofstream(file) << "songs_at_once=0\nformat=mp3\nwatch_clipboard=1\n";
  const LoadedSettings loaded = LoadSettings(file);
  ASSERT_TRUE(loaded.notice);
  EXPECT_NE(loaded.notice->find("line 1 \"songs_at_once=0\""), std::string::npos) << *loaded.notice;
  EXPECT_NE(loaded.notice->find("line 3 \"watch_clipboard=1\""), std::string::npos) << *loaded.notice;
  EXPECT_EQ(loaded.notice->find("line 2"), std::string::npos) << *loaded.notice;
  // The rejected count gives kDefaultSongsAtOnce, not some earlier value.
  EXPECT_EQ(loaded.settings.songsAtOnce, kDefaultSongsAtOnce);
  EXPECT_EQ(loaded.settings.finish.format, SongFormat::Mp3);
}

}  // namespace
}  // namespace tunelark
