#include "cli/finish_options.h"

#include <gtest/gtest.h>

namespace tunelark {
namespace {

TEST(FinishOptionsTest, QualityIsAVbrLevelOrABitRate) {
  struct Case {
    const char* text;
    std::optional<int> level;
    long bitRate;  // when no level
  };
  const Case cases[] = {
      {"0", 0, 0},           {"10", 10, 0},          {"2", 2, 0},
      {"192K", {}, 192000},  {"192k", {}, 192000},   {"320000", {}, 320000},
      {"11", {}, -1},        {"-1", {}, -1},         {"", {}, -1},
      {"K", {}, -1},         {"192 K", {}, -1},      {"2.5", {}, -1},
      {"4K", {}, -1},        {"9999K", {}, -1},      {"99999999999999999999", {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto quality = ParseAudioQuality(c.text);
    if (c.bitRate < 0) {
      EXPECT_FALSE(quality);
      continue;
    }
    ASSERT_TRUE(quality);
    EXPECT_EQ(quality->bitRate, c.bitRate);
    if (c.level) {
      EXPECT_EQ(quality->vbrLevel, *c.level);
    }
  }
}

TEST(FinishOptionsTest, FormatsAreTheListedOnesInAnyCase) {
  EXPECT_EQ(ParseAudioFormat("M4A"), "m4a");
  EXPECT_EQ(ParseAudioFormat("best"), "best");
  EXPECT_FALSE(ParseAudioFormat("ogg"));
  EXPECT_FALSE(ParseAudioFormat("mp3 "));
  EXPECT_EQ(AudioFormatList(), "mp3, m4a, opus, flac, wav, best");
}

}  // namespace
}  // namespace tunelark
