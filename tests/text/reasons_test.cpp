// The reasons a user reads, in English built from the table and in Chinese
// found again from that English.
#include "text/reasons.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tunelark {
namespace {

TEST(ReasonTextTest, FillsTheSlotsInOrder) {
  EXPECT_EQ(ReasonText(reasons::kCannotDownload, {"http://a/b.mp3", "host not found"}),
            "cannot download http://a/b.mp3: host not found");
  EXPECT_EQ(ReasonText(reasons::kWebPageNotAudio, {}), "the server sent a web page, not audio");
}

TEST(ChineseReasonTest, PutsEveryKnownPartIntoChineseAndKeepsTheValues) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"host not found", "找不到主机"},
      {"no audio address found in http://www.example.com/a.html", "在 http://www.example.com/a.html 中没有找到音频地址"},
      {"cannot download http://x.com/a.mp3: connection refused", "无法下载 http://x.com/a.mp3：连接被拒绝"},
      {"cannot fetch the page http://x.com/a.html: host not found", "无法获取网页 http://x.com/a.html：找不到主机"},
      // a reason inside a reason, and a value with the pattern's own ": " later on
      {"cannot download http://x.com/a.mp3: the transfer broke off at 10 of 20 bytes: transfer cut short",
       "无法下载 http://x.com/a.mp3：传输在 10 / 20 字节 处中断：传输中途断开"},
      {"the file is not playable audio: the song is cut short: 91.4 s of 183.0 s",
       "文件不是可以播放的音频：歌曲不完整：只有 91.4 秒，应有 183.0 秒"},
      {"the file is not playable audio: no audio format recognised", "文件不是可以播放的音频：无法识别音频格式"},
      {"cannot write /m/x.mp3.part to the disk: No space left on device",
       "无法把 /m/x.mp3.part 写入磁盘：No space left on device"},
      // words the table does not know stay as they came
      {"the server answered with status 404", "服务器返回状态 404"},
      {"std::bad_alloc", "std::bad_alloc"},
      {"cannot download http://x.com/a.mp3: WinINet error 12345", "无法下载 http://x.com/a.mp3：WinINet error 12345"},
      {"已下载", "已下载"},
      {"", ""},
  };
  for (const auto& [english, chinese] : cases) EXPECT_EQ(ChineseReason(english), chinese) << english;
}

}  // namespace
}  // namespace tunelark
