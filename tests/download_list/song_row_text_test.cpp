// What a row of the download list says of its song, and the list's lines.
#include "download_list/song_row_text.h"

#include <gtest/gtest.h>

namespace tunelark {
namespace {

// Only state, reason and notices are set; every other field keeps Song's defaults.
Song WithState(SongState state, std::string reason = {}, std::vector<SongNotice> notices = {}) {
  Song song;
  song.state = state;
  song.reason = std::move(reason);
  song.notices = std::move(notices);
  return song;
}

// converted is a share where 1 means whole; the cases give it 0, 0.426 and 1.5.
Song Converting(double share) {
  Song song = WithState(SongState::Converting);
  song.converted = share;
  return song;
}

// 0.426 shows as 42%, so the percent is cut off, not rounded, and 1.5 is held at 100%; a known
// failure reason is translated, an unknown one follows "失败：" as it came, and Skipped shows its
// reason alone.
TEST(SongRowTextTest, StateSaysWhyAFailureFailedAndCarriesTheNotices) {
  const struct {
    Song song;
    std::string text;
  } cases[] = {
      {WithState(SongState::Queued), "排队"},
      {WithState(SongState::Resolving), "解析中"},
      {WithState(SongState::Downloading), "下载中"},
      {WithState(SongState::Paused), "已暂停"},
      {WithState(SongState::Done), "完成"},
      // The windows say why in Chinese, the values as they came.
      {WithState(SongState::Failed, "the server answered with status 404"), "失败：服务器返回状态 404"},
      {WithState(SongState::Failed, "cannot download http://a.cn/1.mp3: connection refused"),
       "失败：无法下载 http://a.cn/1.mp3：连接被拒绝"},
      {WithState(SongState::Failed, "a reason no table knows"), "失败：a reason no table knows"},
      {WithState(SongState::Skipped, "已下载"), "已下载"},
      // A notice of several lines stands on the row by its first.
      {WithState(SongState::Done, "", {{"直接复制到迅雷下载\r\n文件名修改为xxx.mp3即可", "信息："}}),
       "完成；直接复制到迅雷下载"},
      {Converting(0.426), "转换中 42%"},
      {Converting(0), "转换中 0%"},
      {Converting(1.5), "转换中 100%"},
  };
  for (const auto& c : cases) EXPECT_EQ(SongStateText(c.song), c.text);
  // cases[9] is the notice case: SongNoticesText joins the notice's title and its whole text with
  // a space, CRLF kept.
  EXPECT_EQ(SongNoticesText(cases[9].song), "信息： 直接复制到迅雷下载\r\n文件名修改为xxx.mp3即可");
}

TEST(SongRowTextTest, SizeSpeedAndProgress) {
  EXPECT_EQ(SongSizeText(0, std::nullopt), "");
  EXPECT_EQ(SongSizeText(512, std::nullopt), "512 B");
  EXPECT_EQ(SongSizeText(1258291, 3040870), "1.2 MiB / 2.9 MiB");
  EXPECT_EQ(SongSizeText(10, 0), "10 B") << "a total of nothing is no total";
  EXPECT_EQ(SongSpeedText(0), "");
  EXPECT_EQ(SongSpeedText(524288), "512.0 KiB/s");

  Song song = WithState(SongState::Downloading);
  song.bytes = 50;
  EXPECT_EQ(SongPermille(song), std::nullopt) << "no total: no bar";
  song.total = 0;
  EXPECT_EQ(SongPermille(song), std::nullopt);
  song.total = 200;
  // 50 of 200 bytes is 250 permille, shown as 25%.
  EXPECT_EQ(SongPermille(song), 250);
  EXPECT_EQ(SongProgressText(song), "25%");
  song.bytes = 300;  // a server that said too little
  // Bytes past the total are held at 1000.
  EXPECT_EQ(SongPermille(song), 1000);
  // Done gives a full bar even without byte counts.
  EXPECT_EQ(SongPermille(WithState(SongState::Done)), 1000);
  EXPECT_EQ(SongProgressText(WithState(SongState::Queued)), "");
  // Converting, the bar starts again and follows the conversion, whatever
  // the download's figures.
  song = Converting(0.25);
  song.total = 200;
  song.bytes = 200;
  // While converting, permille is the converted share times 1000: 0.25 gives 250 though bytes
  // equal the total.
  EXPECT_EQ(SongPermille(song), 250);
}

TEST(SongRowTextTest, TheListsLines) {
  // The five numbers appear in the text as total, downloading, queued, done and failed.
  EXPECT_EQ(StatusLineText({12, 3, 4, 2, 1}), "共 12 首：下载中 3，排队 4，完成 2，失败 1");
  EXPECT_EQ(AllEndedText(5, 0), "完成 5 首，失败 0 首");
  EXPECT_EQ(ClosingQuestionText(2), "2 首歌曲正在下载。现在退出，下次启动时继续下载。");
  // The result holds added songs and a count of duplicates; the text is empty only when songs were
  // added and none skipped.
  EXPECT_EQ(AddResultText({{1, 2}, 0}), "");
  EXPECT_EQ(AddResultText({{1}, 3}), "已跳过 3 个重复的地址");
  EXPECT_EQ(AddResultText({{}, 2}), "已跳过 2 个重复的地址") << "every address was listed already";
  EXPECT_EQ(AddResultText({{}, 0}), "没有找到 http 或 https 地址");
}

}  // namespace
}  // namespace tunelark
