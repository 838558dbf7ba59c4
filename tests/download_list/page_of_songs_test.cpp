// A page of many songs into the list: the ticked songs only, each under a
// play page of its own, and on the site that found them.
#include "download_list/page_of_songs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "download_list/download_list.h"
#include "resolver/site_of_address.h"

namespace tunelark {
namespace {

const std::vector<FoundSong> kPageSongs = {
    {"http://music.example.com/top.html", "一", "http://cdn.example.com/1.mp3"},
    {"http://music.example.com/top.html", "二", "http://cdn.example.com/2.mp3"},
    {"http://music.example.com/top.html", "三", "http://cdn.example.com/3.mp3"},
};

// Only one address the list could resolve is worth reading for many songs
// before it is added.
TEST(PageOfSongs, OneAddressOfAKnownSiteOrForTheFinderIsChecked) {
  struct Case {
    const char* text;
    const char* address;  // nullptr: added as it is
    bool finder;
  };
  const Case cases[] = {
      {"http://www.ccc333.com/top/3.htm", "http://www.ccc333.com/top/3.htm", false},
      {"  榜单 http://music.example.com/album/9.html\n", "http://music.example.com/album/9.html", true},
      {"http://www.ccc333.com/top/3.htm http://music.example.com/album/9.html", nullptr, false},
      {"没有地址", nullptr, false},
      {"", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<PageSongsRequest> request = PageCheckOfAddedText(c.text);
    if (c.address == nullptr) {
      EXPECT_FALSE(request);
      continue;
    }
    ASSERT_TRUE(request);
    EXPECT_EQ(request->address, c.address);
    EXPECT_EQ(request->site.IsFinder(), c.finder);
    EXPECT_EQ(request->jobs, kPageLinksAtOnce);
  }
}

TEST(PageOfSongs, TheHeadingCountsTheSongs) { EXPECT_EQ(ManySongsHeading(12), "本页有 12 首歌曲"); }

TEST(PageOfSongs, OnlyTheTickedAreAddedEachUnderAPageOfItsOwn) {
  const std::vector<ResolvedSong> songs = TickedSongs(kPageSongs, {true, false, true}, SongSite::Finder());
  ASSERT_EQ(songs.size(), 2U);
  EXPECT_EQ(songs[0].title, "一");
  EXPECT_EQ(songs[1].title, "三");
  EXPECT_EQ(songs[1].playPage, "http://cdn.example.com/3.mp3");
  EXPECT_TRUE(songs[0].finder);
}

TEST(PageOfSongs, ASitesSongsKeepTheirOwnPagesAndRow) {
  const SongSite ccc333 = *SiteOfAddress("http://www.ccc333.com/dj/1.htm");
  const std::vector<ResolvedSong> songs =
      TickedSongs({{"http://www.ccc333.com/dj/1.htm", "Song 1", "http://mp3.ccc333.com/1.mp3"}}, {true}, ccc333);
  ASSERT_EQ(songs.size(), 1U);
  EXPECT_EQ(songs[0].playPage, "http://www.ccc333.com/dj/1.htm");
  EXPECT_EQ(songs[0].siteRow, ccc333.Row());
  EXPECT_FALSE(songs[0].finder);
}
}  // namespace
}  // namespace tunelark
