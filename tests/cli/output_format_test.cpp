#include "cli/output_format.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tunelark {
namespace {

TEST(DisplayLineTest, DecodesAndBlanksEveryControlCharacter) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"\xB8\xE8\xC3\xFB", "\xE6\xAD\x8C\xE5\x90\x8D"},             // 歌名 from GBK
      {"\xE6\xAD\x8C\xE5\x90\x8D", "\xE6\xAD\x8C\xE5\x90\x8D"},     // 歌名 already UTF-8
      {"one\r\ntwo\nthree", "one  two three"},
      {"red \x1B[31mtitle\x07", "red  [31mtitle "},
      {"c1 \xC2\x9B" "31m and \xC2\x85 end \x7F", "c1  31m and   end  "},
      {"\xC2\xA0nbsp stays", "\xC2\xA0nbsp stays"},
  };
  for (const auto& [bytes, line] : cases) EXPECT_EQ(DisplayLine(bytes), line) << bytes;
}

TEST(FormatNoticeMessageTest, KeepsLineBreaksAsNewlines) {
  EXPECT_EQ(FormatNoticeMessage("one\r\ntwo\rthree\n\x1B"), "tunelark-cli: one\ntwo\nthree\n \n");
  EXPECT_EQ(FormatNoticeMessage("done\r\n"), "tunelark-cli: done\n");
}

}  // namespace
}  // namespace tunelark
