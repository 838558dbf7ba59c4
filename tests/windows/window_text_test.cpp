// What the Win32 window's controls are given to show and hand back: the
// same characters the Qt window shows for the same bytes.
#include <gtest/gtest.h>

#include <string>

#include "win32/wide_text.h"

namespace tunelark::win32 {
namespace {

TEST(WindowText, PageBytesShowAsOnEveryPlatform) {
  const struct {
    std::string bytes;
    std::wstring shown;
  } cases[] = {
      {"\xC9\xCB\xD0\xC4 DJ", L"伤心 DJ"},
      {"混音 DJ", L"混音 DJ"},
      {"", L""},
      // Neither UTF-8 nor GBK.
      {"\xD0\xC5\xFF\x80", L"信\uFFFD€"},
      {"\xAA\xA1z", L"\uFFFD\uFFFDz"},
      {"b\xB0", L"b\uFFFD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(FromPageText(c.bytes), c.shown);
  }
}

TEST(WindowText, ProgramTextComesFromGbk) {
  EXPECT_EQ(FromProgramText("\xBF\xAA\xCA\xBC\xBD\xE2\xCE\xF6"), L"开始解析");
  // A program literal is never taken for UTF-8, even where its bytes could
  // be: these are "信" in UTF-8.
  EXPECT_EQ(FromProgramText("\xE4\xBF\xA1"), L"淇\uFFFD");
}

TEST(WindowText, TypedTextGoesBackToGbkUpToItsFirstZero) {
  EXPECT_EQ(ToProgramText(L"http://例子.cn/歌"), "http://\xC0\xFD\xD7\xD3.cn/\xB8\xE8");
  EXPECT_EQ(ToProgramText(L"a\U0001F3B5z"), "a?z");
  EXPECT_EQ(ToProgramText(std::wstring(L"ab\0cd", 5)), "ab");
  EXPECT_EQ(ToProgramText(L""), "");
}

}  // namespace
}  // namespace tunelark::win32
