/*
 * Checks FoundAudioAddress on a table. Empty text and a site's bare root, with or without a slash,
 * count as not found. An address with a path or a query counts, even without a scheme.
 */
#include "resolver/found_audio_address.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tunelark {
namespace {

TEST(FoundAudioAddressTest, RejectsEmptyAndBareSiteAddresses) {
  const std::vector<std::pair<std::string, bool>> cases{
      {"", false},
      {"http://www.mixdj.com/", false},
      {"http://www.mvpdj.com", false},
      {"http://www.mixdj.com/song/1.mp4", true},
      {"http://www.mvpdj.com/?file=1", true},
      {"http://m.ccc333.com/a/b.mp3", true},
      {"//no-scheme/a.mp3", true},
  };
  for (const auto& [download, found] : cases) EXPECT_EQ(FoundAudioAddress(download), found) << download;
}

}  // namespace
}  // namespace tunelark
