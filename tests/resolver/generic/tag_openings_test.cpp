// The "<"s the finder's walk acts on, found with the processor's vectors
// where it has them, against the walk's own rule applied byte by byte.
#include "resolver/generic/tag_openings.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "resolver/generic/html_tags.h"

namespace tunelark {
namespace {

// The walk's rule: a "<" before "!", "?", or two bytes that may begin a
// kept tag's name; one whose two next bytes are not there yet is the
// walk's to settle.
bool KeptByTheWalk(std::string_view page, std::size_t at) {
  if (at + 2 >= page.size()) return true;
  const char first = page[at + 1];
  return first == '!' || first == '?' || (IsTagNameStart(first) && MayBeKept(first, page[at + 2]));
}

// Markup of the bytes the search tells apart, in any order.
std::string RandomMarkup(std::mt19937& random, std::size_t length) {
  static constexpr std::string_view kBytes = "<<<<<//!?aAmMbBsStTuUeEcCoOiIpd >\t\n\f=\"'x9\xCE\x80";
  std::uniform_int_distribution<std::size_t> pick(0, kBytes.size() - 1);
  std::string page(length, ' ');
  for (char& c : page) c = kBytes[pick(random)];
  return page;
}

void ExpectBlocksMatchTheWalk(std::string_view page) {
  std::vector<OpeningMasks> found((page.size() + 63) / 64);
  std::vector<OpeningMasks> portable(found.size());
  ASSERT_EQ(FindOpenings(page, 0, found), found.size());
  ASSERT_EQ(FindOpeningsPortable(page, 0, portable), portable.size());
  for (std::size_t at = 0; at < page.size(); ++at) {
    const std::uint64_t bit = std::uint64_t{1} << (at % 64);
    const OpeningMasks& vectors = found[at / 64];
    const OpeningMasks& bytes = portable[at / 64];
    const bool opens = page[at] == '<';
    ASSERT_EQ((vectors.opens & bit) != 0, opens) << at;
    ASSERT_EQ((bytes.opens & bit) != 0, opens) << at;
    ASSERT_EQ((bytes.kept & bit) != 0, opens && KeptByTheWalk(page, at)) << at;
    // The vectors may keep a few more, never fewer, and only "<"s.
    if (opens && KeptByTheWalk(page, at)) {
      ASSERT_NE(vectors.kept & bit, 0u) << at;
    } else if (!opens) {
      ASSERT_EQ(vectors.kept & bit, 0u) << at;
    }
  }
}

TEST(TagOpenings, EveryPairAfterAnOpeningIsSortedAsTheWalkSortsIt) {
  for (int first = 0; first < 256; ++first) {
    std::string page;
    for (int second = 0; second < 256; ++second) {
      page += '<';
      page += static_cast<char>(first);
      page += static_cast<char>(second);
    }
    ExpectBlocksMatchTheWalk(page);
  }
}

TEST(TagOpenings, RandomMarkupOfEveryLengthNearABlock) {
  std::mt19937 random(19);
  for (std::size_t length = 1; length < 300; ++length) {
    for (int round = 0; round < 8; ++round) ExpectBlocksMatchTheWalk(RandomMarkup(random, length));
  }
}

// Next and NextOfAnyKind give every opening in order, across blocks and
// stretches of blocks, from wherever the walk stands.
TEST(TagOpenings, NextGivesEachKeptOpeningInOrder) {
  std::mt19937 random(7);
  const std::string page = RandomMarkup(random, 5000);
  TagOpenings openings(page);
  std::vector<std::size_t> given;
  for (std::size_t at = openings.Next(0, false); at != std::string::npos; at = openings.Next(at + 1, false)) {
    ASSERT_EQ(page[at], '<');
    given.push_back(at);
  }
  std::size_t place = 0;
  for (std::size_t at = 0; at < page.size(); ++at) {
    if (page[at] != '<' || !KeptByTheWalk(page, at)) continue;
    while (place < given.size() && given[place] < at) ++place;
    ASSERT_LT(place, given.size()) << at;
    ASSERT_EQ(given[place], at);
  }
  TagOpenings any(page);
  std::size_t expected = page.find('<');
  for (std::size_t at = 0; expected != std::string::npos; expected = page.find('<', expected + 1)) {
    at = any.NextOfAnyKind(at);
    ASSERT_EQ(at, expected);
    ++at;
  }
  EXPECT_EQ(any.NextOfAnyKind(page.rfind('<') + 1), page.size());
}

}  // namespace
}  // namespace tunelark
