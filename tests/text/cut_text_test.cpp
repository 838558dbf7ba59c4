/*
 * Tests the byte-level cutting helpers. ExtractBetween takes the text after the first start marker
 * up to the next end marker. Its search for the end walks two-byte characters, so a lead byte of
 * 0x80 or above hides the byte after it. MidText counts bytes from 1, and the small helpers cover
 * length, joining, emptiness and a cut at a zero byte.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/cut_text.h"

namespace tunelark {
namespace {

struct ExtractCase {
  const char* name;
  std::string source;
  std::string startMarker;
  std::string endMarker;
  std::string expected;
};

class ExtractBetweenTest : public ::testing::TestWithParam<ExtractCase> {};

TEST_P(ExtractBetweenTest, CutsBetweenFirstStartAndNextEnd) {
  const ExtractCase& c = GetParam();
  EXPECT_EQ(ExtractBetween(c.source, c.startMarker, c.endMarker), c.expected);
}

// The end search begins right after the start marker. In EndNeverOverlapsStart the quote inside ="
// is therefore not reused, and the result is the ";" between the quotes. In EndHiddenInCharacter,
// 0xB0 pairs with the '<' after it, so the first </a> is skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtractBetweenTest,
    ::testing::Values(
        ExtractCase{"Title", "<head><title>Song</title></head>", "<title>", "</title>", "Song"},
        ExtractCase{"EmptyBetween", "<title></title>", "<title>", "</title>", ""},
        ExtractCase{"StartMissing", "Song</title>", "<title>", "</title>", ""},
        ExtractCase{"EndMissing", "<title>Song", "<title>", "</title>", ""},
        ExtractCase{"EndOnlyBeforeStart", "</title><title>Song", "<title>", "</title>", ""},
        ExtractCase{"TwoStartsBeforeEnd", "<t>a<t>b</t>", "<t>", "</t>", "a<t>b"},
        ExtractCase{"EmptyStartCutsFromFirstByte", "abc;def", "", ";", "abc"},
        ExtractCase{"EmptyEndGivesNothing", "abc;def", "a", "", ""},
        ExtractCase{"EmptySource", "", "", ";", ""},
        ExtractCase{"EndNeverOverlapsStart", "var a=\";\"", "=\"", "\"", ";"},
        // A start marker ending in a lead byte: the end marker's walk begins
        // afresh right after it instead of pairing that byte with the next.
        ExtractCase{"EndWalkBeginsAfterStart", "=\xB0</a>x</a>", "=\xB0", "</a>", ""},
        ExtractCase{"EndHiddenInCharacter", "<a>\xB0</a>z</a>", "<a>", "</a>", "\xB0</a>z"},
        ExtractCase{"GbkTitle", "<title>\xB8\xE8\xC7\xFA</title>", "<title>", "</title>",
                    "\xB8\xE8\xC7\xFA"}),
    [](const auto& info) { return std::string(info.param.name); });

struct MidCase {
  const char* name;
  std::string text;
  int start;
  int length;
  std::string expected;
};

class MidTextTest : public ::testing::TestWithParam<MidCase> {};

TEST_P(MidTextTest, CutsBytes) {
  const MidCase& c = GetParam();
  EXPECT_EQ(MidText(c.text, c.start, c.length), c.expected);
}

// Positions count from 1. In Middle, start 2 and length 3 take bytes 2 to 4 of abcdef, which gives
// "bcd". A start of 0 or past the last byte, and a length of 0 or less, give the empty text. A
// length running past the end is cut at the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, MidTextTest,
    ::testing::Values(MidCase{"Middle", "abcdef", 2, 3, "bcd"},
                      MidCase{"StartZero", "abcdef", 0, 3, ""},
                      MidCase{"StartAfterLastByte", "abcdef", 7, 1, ""},
                      MidCase{"LengthZero", "abcdef", 1, 0, ""},
                      MidCase{"LengthNegative", "abcdef", 1, -2, ""},
                      MidCase{"PastTheEndIsCut", "abcdef", 5, 100, "ef"},
                      MidCase{"CutsACharacterInHalf", "\xB8\xE8\xC7\xFA", 2, 2, "\xE8\xC7"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BytesToTextTest, StopsAtTheFirstZeroByte) {
  EXPECT_EQ(BytesToText(std::string("a\0b", 3)), "a");
  EXPECT_EQ(BytesToText(std::string("\0b", 2)), "");
  EXPECT_EQ(BytesToText(""), "");
  // Only a zero byte ends the text; a byte-order mark and line ends are kept.
  EXPECT_EQ(BytesToText("\xEF\xBB\xBFpage\r\n"), "\xEF\xBB\xBFpage\r\n");
}

TEST(SmallOperationsTest, LengthConcatAndEmptiness) {
  // The length counts bytes, so one two-byte GBK character has length 2.
  EXPECT_EQ(TextLength("\xB8\xE8"), 2);
  EXPECT_EQ(ConcatText("http://h/", "a.mp3"), "http://h/a.mp3");
  EXPECT_EQ(ConcatText("", ""), "");
  EXPECT_TRUE(IsEmptyText(""));
  EXPECT_FALSE(IsEmptyText(" "));
}

}  // namespace
}  // namespace tunelark
