#include "resolver/site_table.h"

#include <gtest/gtest.h>

#include <string>

#include "site_rows.h"

namespace tunelark {
namespace {

// The site list opens with the thirteen sites in this order; a site added
// later comes after them.
TEST(SiteTableTest, ListsTheSitesInTheirOrder) {
  const char* const keys[] = {"hi193", "djkk",   "92cc",  "djrrr", "3378",   "hcdj",  "dj97",
                              "mixdj", "mvpdj", "dj520", "9ku",   "ccc333", "mydj99"};
  ASSERT_GE(kSiteCount, std::size(keys));
  for (std::size_t row = 0; row < std::size(keys); ++row) {
    EXPECT_EQ(SiteTable[row].key, keys[row]) << "row " << row;
  }
}

TEST(SiteTableTest, EveryKeyFindsItsOwnRow) {
  for (std::size_t row = 0; row < kSiteCount; ++row) {
    EXPECT_EQ(FindSiteByKey(SiteTable[row].key), static_cast<int>(row)) << SiteTable[row].key;
  }
}

TEST(SiteTableTest, KeysMatchOnlyExactly) {
  for (const char* key : {"", "MixDJ", "HI193", "hi19", "hi1933", " hi193", "dj", "www.hcdj.com"}) {
    EXPECT_EQ(FindSiteByKey(key), -1) << '"' << key << '"';
  }
}

TEST(SiteTableTest, OnlyTheRetiredRowLacksCheckTokenAndTitleMarkers) {
  for (std::size_t row = 0; row < kSiteCount; ++row) {
    const SiteRow& site = SiteTable[row];
    EXPECT_EQ(site.checkToken.empty(), static_cast<int>(row) == kDjkkRow) << "row " << row;
    EXPECT_EQ(site.titleStart.empty(), static_cast<int>(row) == kDjkkRow) << "row " << row;
    EXPECT_NE(site.recipe, nullptr) << "row " << row;
  }
  EXPECT_EQ(SiteTable[kDj97Row].titleStart, "var dance_name = '");
  EXPECT_EQ(SiteTable[kDj97Row].titleEnd, "'; var");
}

// The labels that carry a domain name are joined at compile time; a slip in
// the join would shift or cut the GBK bytes around it.
TEST(SiteTableTest, LabelsJoinTheirDomainNames) {
  EXPECT_EQ(SiteTable[kHi193Row].label.substr(0, 9), "hi193  - ");
  EXPECT_EQ(std::string(SiteTable[k3378Row].label),
            "www.3378dj.com \xCF\xD6\xD4\xDA\xB2\xE2\xCA\xD4\xD3\xD0\xD0\xA7\xBF\xC9\xCF\xC2\xD4\xD8");
  EXPECT_EQ(std::string(SiteTable[kMvpdjRow].label),
            "MVPDJ\xD2\xF4\xC0\xD6\xCD\xF8(www.mvpdj.com) - "
            "\xB7\xA2\xCF\xD6\xD2\xF4\xC0\xD6 \xB7\xD6\xCF\xED\xBF\xEC\xC0\xD6");
  EXPECT_EQ(std::string(SiteTable[kMydj99Row].label),
            "mydj99 \xD7\xEE\xBA\xC3\xCC\xFD\xB5\xC4"
            "DJ\xCE\xE8\xC7\xFA\xCD\xF8\xD5\xBE-www.mydj99.com");
}

}  // namespace
}  // namespace tunelark
