// "本页有 N 首歌曲": a box a song, all ticked, the page's titles; what the
// user unticks stays out.
#include "ui/page_songs_dialog.h"

#include <QLabel>
#include <QListWidget>
#include <gtest/gtest.h>

namespace tunelark {
namespace {

TEST(PageSongsDialog, OffersEverySongTickedAndGivesWhatStaysTicked) {
  const std::vector<FoundSong> songs = {
      {"http://music.example.com/top.html", "夜色", "http://cdn.example.com/1.mp3"},
      {"http://music.example.com/top.html", "舞曲", "http://cdn.example.com/2.mp3"},
      {"http://music.example.com/top.html", "", "http://cdn.example.com/3.mp3"},
  };
  PageSongsDialog dialog(songs, nullptr);
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("本页有 3 首歌曲"));
  auto* list = dialog.findChild<QListWidget*>(QStringLiteral("songs"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(0)->text(), QString::fromUtf8("夜色"));
  // A song the page gave no title is shown by its address.
  EXPECT_EQ(list->item(2)->text(), QStringLiteral("http://cdn.example.com/3.mp3"));
  EXPECT_EQ(dialog.Ticked(), (std::vector<bool>{true, true, true}));
  list->item(1)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(dialog.Ticked(), (std::vector<bool>{true, false, true}));
}

}  // namespace
}  // namespace tunelark
