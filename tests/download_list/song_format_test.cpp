// The name a song saved in a chosen format gets: the save dialogs of both
// windows name the file by it.
#include <gtest/gtest.h>

#include "download_list/song_format.h"
#include "text/utf8_path.h"

namespace tunelark {
namespace {

TEST(NameInFormatTest, TheNameEndsInTheChosenFormatsExtension) {
  const struct {
    const char* chosen;
    SongFormat format;
    const char* named;
  } cases[] = {
      {"夜色 DJ.wma", SongFormat::Mp3, "夜色 DJ.mp3"},
      {"夜色 DJ.wma", SongFormat::M4a, "夜色 DJ.m4a"},
      {"夜色 DJ.wma", SongFormat::Keep, "夜色 DJ.wma"},
      // Already so named, in any case: not doubled.
      {"夜色.MP3", SongFormat::Mp3, "夜色.MP3"},
      {"夜色.mp3", SongFormat::Mp3, "夜色.mp3"},
      // No extension, or dots inside the title.
      {"夜色", SongFormat::Mp3, "夜色.mp3"},
      {"Vol.2 夜色.mix.wma", SongFormat::M4a, "Vol.2 夜色.mix.m4a"},
      // An extension that only begins like it is another one.
      {"夜色.mp3x", SongFormat::Mp3, "夜色.mp3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PathUtf8(NameInFormat(Utf8Path(c.chosen), c.format)), c.named) << c.chosen;
  }
}

}  // namespace
}  // namespace tunelark
