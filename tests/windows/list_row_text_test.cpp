// What a row of the list window says of a song, and the status line.
#include "win32/list_row_text.h"

#include <gtest/gtest.h>

namespace tunelark::win32 {
namespace {

// Sets only state, bytes and total; the other fields keep their Song defaults.
Song Of(SongState state, std::uint64_t bytes = 0, std::optional<std::uint64_t> total = std::nullopt) {
  Song song;
  song.state = state;
  song.bytes = bytes;
  song.total = total;
  return song;
}

// Failed shows its reason after 失败：, and Skipped shows only its reason. Notices follow the state
// separated by ；, and a CRLF inside one becomes two spaces.
TEST(ListRowText, StateWithTheReasonAndTheNotices) {
  Song failed = Of(SongState::Failed);
  failed.reason = "host not found";
  Song skipped = Of(SongState::Skipped);
  skipped.reason = "已下载";
  Song noticed = Of(SongState::Done);
  noticed.notices = {{"第一行\r\n第二行", "信息："}, {"again", ""}};
  const struct {
    Song song;
    std::string text;
  } cases[] = {
      {Of(SongState::Queued), "排队"},
      {Of(SongState::Resolving), "解析中"},
      {Of(SongState::Downloading), "下载中"},
      {Of(SongState::Paused), "已暂停"},
      {failed, "失败：host not found"},
      {skipped, "已下载"},
      {noticed, "完成；第一行  第二行；again"},
  };
  for (const auto& c : cases) EXPECT_EQ(StateText(c.song), c.text);
}

TEST(ListRowText, ProgressSizeAndSpeed) {
  // Traced, 512 KB of 2 MB gives 250 permille. Paused keeps the size but shows no speed. A done
  // song with no total still shows 1000, and a zero total gives no permille rather than dividing
  // by it.
  Song fast = Of(SongState::Downloading, 512 * 1024, 2 * 1024 * 1024);
  fast.bytesPerSecond = 300 * 1024;
  Song paused = fast;
  paused.state = SongState::Paused;
  const struct {
    Song song;
    std::optional<int> permille;
    std::string size;
    std::string speed;
  } cases[] = {
      {fast, 250, "512.0 KB / 2.0 MB", "300.0 KB/s"},
      {paused, 250, "512.0 KB / 2.0 MB", ""},
      {Of(SongState::Downloading, 700), std::nullopt, "700 B", ""},  // no total from the server
      {Of(SongState::Queued), std::nullopt, "", ""},
      {Of(SongState::Done, 3 * 1024 * 1024, 3 * 1024 * 1024), 1000, "3.0 MB", ""},
      {Of(SongState::Done, 900), 1000, "900 B", ""},
      {Of(SongState::Downloading, 10, 0), std::nullopt, "10 B", ""},  // an empty total divides nothing
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Permille(c.song), c.permille) << c.size;
    EXPECT_EQ(SizeText(c.song), c.size);
    EXPECT_EQ(SpeedText(c.song), c.speed);
  }
}

TEST(ListRowText, StatusLine) {
  // The arguments are the total, then the downloading, queued, done and failed counts.
  EXPECT_EQ(CountsText({12, 3, 4, 2, 1}), "共 12 首：下载中 3，排队 4，完成 2，失败 1");
  // Placeholders beyond the given values are left as they stand.
  EXPECT_EQ(Filled("{} and {} then {}", {1, 2}), "1 and 2 then {}");
}

}  // namespace
}  // namespace tunelark::win32
