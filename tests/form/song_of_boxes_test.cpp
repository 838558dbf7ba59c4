// The song either main window hands the download list from its boxes.
#include "form/song_of_boxes.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tunelark::form {
namespace {

// playPage is the expected play page; a nullptr means SongOfBoxes must return no song at all.
struct BoxesCase {
  const char* name;
  BoxTexts boxes;
  const char* playPage;  // nullptr: no song

  friend void PrintTo(const BoxesCase& c, std::ostream* out) { *out << c.name; }
};

class SongOfBoxesTest : public testing::TestWithParam<BoxesCase> {};

// On success, only the page is changed, by trimming. The audio address, title and site row pass
// through as typed, so the title " 歌 " keeps its spaces.
TEST_P(SongOfBoxesTest, TakesTheBoxes) {
  const BoxesCase& c = GetParam();
  const std::optional<ResolvedSong> song = SongOfBoxes(c.boxes);
  if (c.playPage == nullptr) {
    EXPECT_FALSE(song);
    return;
  }
  ASSERT_TRUE(song);
  EXPECT_EQ(song->playPage, c.playPage);
  EXPECT_EQ(song->audioAddress, c.boxes.audioAddress);
  EXPECT_EQ(song->title, c.boxes.title);
  EXPECT_EQ(song->siteRow, c.boxes.siteRow);
}

constexpr std::string_view kAudio = "http://m.example.cn/a/b.mp3";

// Leading and trailing spaces, tabs, CR and LF are trimmed from the page. An empty or blank page
// falls back to the audio address. An empty audio address, or one that is not http, gives no song.
INSTANTIATE_TEST_SUITE_P(
    Boxes, SongOfBoxesTest,
    testing::Values(
        BoxesCase{"PagePlain", {"http://www.example.cn/play/1.htm", 3, " 歌 ", kAudio}, "http://www.example.cn/play/1.htm"},
        BoxesCase{"PageTrimmed", {" \thttp://www.example.cn/play/1.htm\r\n", 0, "t", kAudio},
                  "http://www.example.cn/play/1.htm"},
        BoxesCase{"NoPageTakesTheAudio", {"", 2, "t", kAudio}, "http://m.example.cn/a/b.mp3"},
        BoxesCase{"BlankPageTakesTheAudio", {"  \t ", 2, "t", kAudio}, "http://m.example.cn/a/b.mp3"},
        BoxesCase{"NoAudio", {"http://www.example.cn/play/1.htm", 0, "t", ""}, nullptr},
        BoxesCase{"AudioNotWeb", {"http://www.example.cn/play/1.htm", 0, "t", "ftp://x/b.mp3"}, nullptr}),
    [](const testing::TestParamInfo<BoxesCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tunelark::form
