/*
 * Tests ReplaceText. It replaces occurrences left to right without overlap and continues after
 * each replacement, so inserted text is never searched again. Its search skips the byte after any
 * lead byte of 0x80 or above.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/replace_text.h"

namespace tunelark {
namespace {

struct ReplaceCase {
  const char* name;
  std::string text;
  std::string sought;
  std::string replacement;
  std::string expected;
};

class ReplaceTextTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceTextTest, ReplacesEveryOccurrence) {
  const ReplaceCase& c = GetParam();
  EXPECT_EQ(ReplaceText(c.text, c.sought, c.replacement), c.expected);
}

// In NoOverlap, "aaa" matches "aa" at the first byte only, giving "b" then the leftover "a". In
// NotInsideACharacter, 0xB0 pairs with the first quote, so only the last quote is removed. An
// empty sought text leaves the text unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceTextTest,
    ::testing::Values(
        ReplaceCase{"Placeholder", "http://h/'+file+'.mp4", "'+file+'", "song", "http://h/song.mp4"},
        ReplaceCase{"EveryOccurrence", "a'+file+'b'+file+'", "'+file+'", "x", "axbx"},
        ReplaceCase{"EmptySoughtUnchanged", "abc", "", "x", "abc"},
        ReplaceCase{"EmptyText", "", "a", "x", ""},
        ReplaceCase{"RemoveQuotes", "\"a\"b\"", "\"", "", "ab"},
        ReplaceCase{"RemoveOnlyByte", "\"", "\"", "", ""},
        ReplaceCase{"ReplacementNotSearchedAgain", "aa", "a", "aa", "aaaa"},
        ReplaceCase{"NoOverlap", "aaa", "aa", "b", "ba"},
        ReplaceCase{"NotInsideACharacter", "\xB0\"x\"", "\"", "", "\xB0\"x"},
        ReplaceCase{"LoneLeadByteAtEndCopied", "a\"\xB0", "\"", "", "a\xB0"},
        ReplaceCase{"NoOccurrence", "abc", "z", "y", "abc"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tunelark
