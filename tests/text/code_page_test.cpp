/*
 * Tests the conversions between GBK and UTF-8: exact round trips, DisplayUtf8 choosing between
 * keeping its input and decoding it as GBK, the UTF-8 validity check on edge sequences, and how
 * bytes that fit neither encoding are shown. The parameterised suites pin each case's exact
 * output, so a change in how undecodable bytes are replaced shows up as a named failing case.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "text/code_page.h"

namespace tunelark {
namespace {

// "信息：" in GBK and in UTF-8.
const std::string kGbk = "\xD0\xC5\xCF\xA2\xA3\xBA";
const std::string kUtf8 = "\xE4\xBF\xA1\xE6\x81\xAF\xEF\xBC\x9A";

TEST(CodePageTest, GbkAndUtf8RoundTrip) {
  EXPECT_EQ(GbkToUtf8(kGbk), kUtf8);
  EXPECT_EQ(Utf8ToGbk(kUtf8), kGbk);
  // Bytes below 0x80 mean the same in both encodings, so ASCII passes through unchanged.
  EXPECT_EQ(GbkToUtf8("plain ascii"), "plain ascii");
}

TEST(CodePageTest, DisplayKeepsUtf8AndDecodesGbk) {
  EXPECT_EQ(DisplayUtf8(kUtf8), kUtf8);
  // kGbk is not valid UTF-8, so DisplayUtf8 decodes it as GBK, while kUtf8 on the line above is
  // returned as it is.
  EXPECT_EQ(DisplayUtf8(kGbk), kUtf8);
  EXPECT_EQ(DisplayUtf8(""), "");
}

struct Utf8Case {
  const char* name;
  std::string bytes;
  bool valid;
};

class Utf8ValidityTest : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ValidityTest, Decides) {
  EXPECT_EQ(IsValidUtf8(GetParam().bytes), GetParam().valid);
}

// The last argument names each instance after its case, so a failure reads as, for example,
// Cases/Utf8ValidityTest.Decides/Overlong.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8ValidityTest,
    ::testing::Values(Utf8Case{"Ascii", "abc", true}, Utf8Case{"Chinese", kUtf8, true},
                      Utf8Case{"Gbk", kGbk, false}, Utf8Case{"Overlong", "\xC0\xAF", false},
                      Utf8Case{"Surrogate", "\xED\xA0\x80", false},
                      Utf8Case{"CutOff", "\xE4\xBF", false},
                      Utf8Case{"FourBytes", "\xF0\x9F\x8E\xB5", true},
                      Utf8Case{"PastMax", "\xF4\x90\x80\x80", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CodePageTest, UndecodableBytesStillGiveValidUtf8) {
  // The text ends in the lone byte 0xB0, so the decoder also meets a character cut off at the end.
  const std::string hostile = std::string("a\x80\xFF", 3) + "b\xB0";
  const std::string shown = DisplayUtf8(hostile);
  EXPECT_TRUE(IsValidUtf8(shown));
  // Only the ASCII bytes are pinned here; the exact replacement output is fixed by
  // HostilePageBytesTest below.
  EXPECT_EQ(shown.front(), 'a');
  EXPECT_NE(shown.find('b'), std::string::npos);
}

// Page bytes that are neither UTF-8 nor GBK: every platform's windows show
// them through DisplayUtf8, and it gives the same characters on each.
struct HostileCase {
  const char* name;
  std::string bytes;
  std::string shown;  // UTF-8

  // Prints only the case name, so a failing case does not dump raw bytes that are not valid UTF-8.
  friend void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }
};

class HostilePageBytesTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostilePageBytesTest, ShowTheSameEverywhere) {
  EXPECT_EQ(DisplayUtf8(GetParam().bytes), GetParam().shown);
}

#define FFFD "\xEF\xBF\xBD"
// Literals are split, as in "a\xFF" "b", because a hex escape would otherwise swallow a following
// hex digit such as b. A lead byte followed by ASCII or a control byte costs one FFFD, and the
// byte after it is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostilePageBytesTest,
    ::testing::Values(
        HostileCase{"ByteAboveEveryLead", "a\xFF" "b", "a" FFFD "b"},
        HostileCase{"EuroSignAmidBadBytes", "\x80\xFF", "\xE2\x82\xAC" FFFD},
        HostileCase{"LeadCutOffAtTheEnd", "b\xB0", "b" FFFD},
        HostileCase{"LeadBeforeAscii", "\x81 x", FFFD " x"},
        HostileCase{"LeadBeforeControl", "\xB0\x7F", FFFD "\x7F"},
        HostileCase{"UserDefinedCode", "\xAA\xA1z", FFFD FFFD "z"},
        HostileCase{"BadByteBetweenGbk", "\xD0\xC5\xFF\xCF\xA2", "\xE4\xBF\xA1" FFFD "\xE6\x81\xAF"}),
    [](const auto& info) { return std::string(info.param.name); });
#undef FFFD

TEST(CodePageTest, CharactersGbkLacksBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToGbk("a\xF0\x9F\x8E\xB5z"), "a?z");
  EXPECT_EQ(Utf8ToGbk("a\xFFz"), "a?z");
  // Characters that GBK cannot hold and bytes that are not UTF-8 both become a single '?'.
  EXPECT_EQ(Utf8ToGbk("a\xEE\x80\x80z"), "a?z");  // U+E000, private use
}

}  // namespace
}  // namespace tunelark
