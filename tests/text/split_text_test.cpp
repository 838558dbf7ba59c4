/*
 * Tests SplitText, which cuts the text at each delimiter that is not hidden inside a two-byte
 * character.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/split_text.h"

namespace tunelark {
namespace {

struct SplitCase {
  const char* name;
  std::string text;
  std::string delimiter;
  TextList expected;
};

class SplitTextTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTextTest, GivesThePiecesBetweenDelimiters) {
  const SplitCase& c = GetParam();
  EXPECT_EQ(SplitText(c.text, c.delimiter), c.expected);
}

// An empty text gives no pieces. A trailing delimiter adds no empty piece, but a leading one does,
// so "," alone gives one empty piece. An empty delimiter returns the whole text. In
// NotInsideACharacter, 0xB0 pairs with the first comma.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitTextTest,
    ::testing::Values(
        SplitCase{"EmptyText", "", ",", {}},
        SplitCase{"NoDelimiter", "abc", ",", {"abc"}},
        SplitCase{"EmptyDelimiter", "a,b", "", {"a,b"}},
        SplitCase{"Plain", "a,b,c", ",", {"a", "b", "c"}},
        SplitCase{"LeadingDelimiter", ",a", ",", {"", "a"}},
        SplitCase{"TwoInARow", "a,,b", ",", {"a", "", "b"}},
        SplitCase{"TrailingAddsNothing", "a,b,", ",", {"a", "b"}},
        SplitCase{"DelimiterAlone", ",", ",", {""}},
        SplitCase{"LongDelimiter", "x<param name=y<param name=z", "<param name=", {"x", "y", "z"}},
        SplitCase{"NotInsideACharacter", "a\xB0,b,c", ",", {"a\xB0,b", "c"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tunelark
