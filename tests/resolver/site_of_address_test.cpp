// Which site an address or a --site argument names.
#include "resolver/site_of_address.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "resolver/site_table.h"
#include "site_rows.h"

namespace tunelark {
namespace {

// A site as a number the tables below can hold: its row, the list's length
// for the generic finder, -1 for none.
constexpr int kFinder = static_cast<int>(kSiteCount);
int Number(std::optional<SongSite> site) { return site ? site->Row() : -1; }
std::vector<int> Numbers(const std::vector<SongSite>& sites) {
  std::vector<int> numbers;
  for (const SongSite site : sites) numbers.push_back(site.Row());
  return numbers;
}

struct HostCase {
  const char* address;
  std::vector<int> rows;
};

class SitesNamedByHostTest : public ::testing::TestWithParam<HostCase> {};

TEST_P(SitesNamedByHostTest, MatchesKeysInTheHostOnly) {
  EXPECT_EQ(Numbers(SitesNamedByHost(GetParam().address)), GetParam().rows) << GetParam().address;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, SitesNamedByHostTest,
    ::testing::Values(HostCase{"http://www.ccc333.com/dance/1.html", {kCcc333Row}},
                      HostCase{"HTTP://WWW.MixDJ.COM/play/9.html", {kMixdjRow}},
                      HostCase{"https://www.3378dj.com:8080/a", {k3378Row}},
                      // a key in the path, query or user name is not the host's
                      HostCase{"http://www.example.com/9ku/dj97.html?s=mydj99", {}},
                      HostCase{"http://hcdj:9ku@www.djrrr.com/x", {kDjrrrRow}},
                      // two keys in one host name no site for sure
                      HostCase{"http://dj97.9ku.com/play.html", {kDj97Row, k9kuRow}},
                      // addresses page fetch would refuse still have a host
                      HostCase{"www.dj520.com/play/1.html", {kDj520Row}},
                      HostCase{"http://www.92cc.com:port/x", {k92ccRow}},
                      HostCase{"", {}}));

// A number names a row only while it is one; past the list it is read as a
// key, which is how the 3378 site is named.
TEST(ParseSiteArgumentTest, TakesRowsOfTheListAndKeys) {
  const std::string lastRow = std::to_string(kPastTheList - 1);
  const std::string pastTheList = std::to_string(kPastTheList);
  const std::vector<std::pair<std::string, int>> cases{
      {"0", 0},         {lastRow, kPastTheList - 1}, {"1", 1},         {"djkk", kDjkkRow},
      {"MixDJ", kMixdjRow}, {"ccc333", kCcc333Row},  {"3378", k3378Row}, {"92cc", k92ccRow},
      {"9ku", k9kuRow}, {pastTheList, -1},           {"-1", -1},       {"1x", -1},
      {"", -1},         {" 3", -1},                  {"99999999999999999999", -1},
      {"mixd", -1},     {"mixdjx", -1},               {"generic", kFinder}, {"Generic", kFinder}};
  for (const auto& [argument, row] : cases) EXPECT_EQ(Number(ParseSiteArgument(argument)), row) << argument;
}

// The help's examples name their sites by host alone.
TEST(ExamplePagesTest, NameTheirOwnSiteByHost) {
  for (std::size_t row = 0; row < kSiteCount; ++row) {
    const std::string_view page = SiteTable[row].examplePage;
    if (page.empty()) continue;
    EXPECT_EQ(Numbers(SitesNamedByHost(page)), std::vector<int>{static_cast<int>(row)}) << page;
  }
}

// Without --site: the one row the host names, the finder for any other web
// address, and a reason for an address that names several or is no web
// address at all.
TEST(SiteForAddressTest, PicksTheRowTheFinderOrSaysWhyNot) {
  const auto site = [](std::string_view address) {
    const auto chosen = SiteForAddress(address);
    return std::holds_alternative<SongSite>(chosen) ? std::get<SongSite>(chosen).Row() : -1;
  };
  EXPECT_EQ(site("http://www.ccc333.com/dj/1.htm"), kCcc333Row);
  EXPECT_EQ(site("https://music.example.com/song/7.html"), kFinder);
  EXPECT_EQ(site("http://dj97.9ku.com/x"), -1);
  EXPECT_EQ(site("ftp://example.com/a.mp3"), -1);
  EXPECT_EQ(std::get<std::string>(SiteForAddress("http://dj97.9ku.com/x")),
            "cannot tell the site of 'http://dj97.9ku.com/x': its host names more than one key (dj97, 9ku); choose "
            "one with --site");
}

// The finder is the last song site, and each site's key names it back.
TEST(SongSiteTest, KeysNameTheirSitesAndTheFinderComesLast) {
  const auto all = SongSite::All();
  EXPECT_TRUE(all.back().IsFinder());
  EXPECT_EQ(all.back().Key(), "generic");
  EXPECT_EQ(all.back().Recipe(), nullptr);
  for (const SongSite site : all) EXPECT_EQ(SongSite::OfKey(site.Key()), site) << site.Key();
  EXPECT_FALSE(SongSite::OfKey("Generic"));
  EXPECT_FALSE(SongSite::OfRow(static_cast<int>(kSiteCount)));
}

}  // namespace
}  // namespace tunelark
