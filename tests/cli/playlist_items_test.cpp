// -I/--playlist-items: the places a spec picks out of a page's songs, and
// the specs that are none.
#include "cli/playlist_items.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tunelark {
namespace {

struct PickCase {
  std::string spec;
  std::size_t count;
  std::vector<std::size_t> picked;
};

void PrintTo(const PickCase& c, std::ostream* os) { *os << '"' << c.spec << "\" of " << c.count; }

class PlaylistItemsPick : public testing::TestWithParam<PickCase> {};

TEST_P(PlaylistItemsPick, PicksThesePlaces) {
  const PickCase& c = GetParam();
  const auto items = ParsePlaylistItems(c.spec);
  ASSERT_TRUE(items) << c.spec;
  EXPECT_EQ(PickedPlaces(*items, c.count), c.picked) << c.spec;
}

INSTANTIATE_TEST_SUITE_P(
    Specs, PlaylistItemsPick,
    testing::Values(PickCase{"1-5,8,-3:", 10, {1, 2, 3, 4, 5, 8, 9, 10}},
                    PickCase{"1-5,8,-3:", 4, {1, 2, 3, 4}},  // past the end is none; -3: overlaps 2-4
                    PickCase{"3", 10, {3}},
                    PickCase{"-1", 10, {10}},
                    PickCase{"-1", 0, {}},
                    PickCase{"-20", 10, {}},  // before the first
                    PickCase{":3", 10, {1, 2, 3}},
                    PickCase{"8-", 10, {8, 9, 10}},
                    PickCase{"-3-", 10, {8, 9, 10}},  // a leading minus is the number's
                    PickCase{"-3--1", 10, {8, 9, 10}},
                    PickCase{"2:6", 10, {2, 3, 4, 5, 6}},
                    PickCase{"5-2", 10, {}},  // a range that runs backwards without a step is empty
                    PickCase{"::3", 10, {1, 4, 7, 10}},
                    PickCase{"::-1", 4, {4, 3, 2, 1}},
                    PickCase{"10:1:-4", 6, {6, 2}},  // steps past the end skipped, not the start moved
                    PickCase{"-15::5", 12, {3, 8}},  // from the 15th last, two before the first,
                    PickCase{"1-999999999", 3, {1, 2, 3}},
                    PickCase{"4,2,4,1-2", 5, {4, 2, 1}},  // in the spec's order, each once
                    PickCase{"+2", 5, {2}}));

TEST(PlaylistItemsParse, RefusesWhatIsNoSpec) {
  for (const std::string spec : {"", ",", "1,", ",1", "0", "1-0", "a", "1-x", "1;2", "1::0", "1:2:", "--1", "1 ", "1.5"}) {
    EXPECT_FALSE(ParsePlaylistItems(spec)) << '"' << spec << '"';
  }
}

}  // namespace
}  // namespace tunelark
