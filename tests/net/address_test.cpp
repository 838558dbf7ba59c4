#include "net/address.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace tunelark {
namespace {

struct SplitCase {
  std::string address;  // as the caller gives it, fragment and all
  std::string scheme, userName, password, host;
  int port;
  std::string target;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << ::testing::PrintToString(std::string(c.address)); }

class AddressSplits : public ::testing::TestWithParam<SplitCase> {};

TEST_P(AddressSplits, IntoTheExpectedParts) {
  const SplitCase& c = GetParam();
  std::optional<AddressParts> parts = SplitAddress(CanonicalizeAddress(CutFragment(c.address)));
  ASSERT_TRUE(parts.has_value());
  EXPECT_EQ(parts->scheme, c.scheme);
  EXPECT_EQ(parts->userName, c.userName);
  EXPECT_EQ(parts->password, c.password);
  EXPECT_EQ(parts->host, c.host);
  EXPECT_EQ(parts->port, c.port);
  EXPECT_EQ(parts->target, c.target);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AddressSplits,
    ::testing::Values(
        SplitCase{"http://www.x.com/a/b/../c.htm?x=1#top", "http", "", "", "www.x.com", 80, "/a/c.htm?x=1"},
        SplitCase{"http://www.x.com#frag", "http", "", "", "www.x.com", 80, "/"},
        SplitCase{"http://www.x.com", "http", "", "", "www.x.com", 80, "/"},
        SplitCase{"http://www.x.com?q=1", "http", "", "", "www.x.com", 80, "/?q=1"},
        SplitCase{"https://www.x.com/p", "https", "", "", "www.x.com", 443, "/p"},
        SplitCase{"HTTP://WWW.X.com/P", "http", "", "", "WWW.X.com", 80, "/P"},
        SplitCase{"ftp://f.x.com/pub", "ftp", "", "", "f.x.com", 21, "/pub"},
        SplitCase{"gopher://g.x.com/", "gopher", "", "", "g.x.com", 0, "/"},
        SplitCase{"http://user:pass@h.x.com:8080/a", "http", "user", "pass", "h.x.com", 8080, "/a"},
        SplitCase{"http://user@h.x.com/", "http", "user", "", "h.x.com", 80, "/"},
        SplitCase{"http://u:p@ss@h.x.com/", "http", "u", "p@ss", "h.x.com", 80, "/"},
        SplitCase{"http://h.x.com:65535/", "http", "", "", "h.x.com", 65535, "/"},
        SplitCase{"http://[::1]:81/a", "http", "", "", "[::1]", 81, "/a"},
        SplitCase{"http://h.x.com/a/b  \t\r\n", "http", "", "", "h.x.com", 80, "/a/b"},
        SplitCase{"http://h.x.com/a?q=x y ", "http", "", "", "h.x.com", 80, "/a?q=x y"},
        SplitCase{"http://h.x.com/../../x", "http", "", "", "h.x.com", 80, "/x"},
        SplitCase{"http://h.x.com/a/./b/.", "http", "", "", "h.x.com", 80, "/a/b/"},
        SplitCase{"http://h.x.com/a/b/..", "http", "", "", "h.x.com", 80, "/a/"},
        SplitCase{"http://h.x.com/a?p=../b/./c", "http", "", "", "h.x.com", 80, "/a?p=../b/./c"},
        SplitCase{"http://h.x.com/%2e%2e/%41", "http", "", "", "h.x.com", 80, "/%2e%2e/%41"},
        SplitCase{"http://h.x.com/\xB8\xE8 \xC7\xFA.htm", "http", "", "", "h.x.com", 80,
                  "/\xB8\xE8 \xC7\xFA.htm"}  // 歌曲 in GBK, raw
        ));

class AddressIsUnusable : public ::testing::TestWithParam<std::string> {};

TEST_P(AddressIsUnusable, AndSplitsIntoNothing) {
  EXPECT_FALSE(SplitAddress(CanonicalizeAddress(CutFragment(GetParam()))).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Table, AddressIsUnusable,
    ::testing::Values("", "   ", "www.x.com/a", "/a/b", "http:www.x.com/a", "http:/www.x.com",
                      "mailto:someone@x.com", "1http://x.com/", "http://", "http:///a", "http://?q",
                      "http://user:pw@/a", "http://x.com:/a", "http://x.com:0/", "http://x.com:65536/",
                      "http://x.com:99999/", "http://x.com:8o/", "http://x.com:-80/", "http://x.com:+80/",
                      "http://x.com:80:81/", "http://[::1/", "http://[]/", "http://a b.com/",
                      "http://a\x7F" "b.com/", "#http://x.com/"));

TEST(AddressLimits, APartAtItsLimitIsUsableAndOneByteMoreIsNot) {
  struct Limit {
    const char* part;
    std::size_t max;
    std::string (*make)(std::size_t);
  };
  const Limit limits[] = {
      {"host", kMaxHostLength, [](std::size_t n) { return "http://" + std::string(n, 'h') + "/"; }},
      {"target", kMaxTargetLength,
       [](std::size_t n) { return "http://x.com/" + std::string(n - 1, 't'); }},
      {"target with query", kMaxTargetLength,
       [](std::size_t n) { return "http://x.com/?" + std::string(n - 2, 'q'); }},
      {"user name", kMaxUserNameLength,
       [](std::size_t n) { return "http://" + std::string(n, 'u') + ":p@x.com/"; }},
      {"password", kMaxPasswordLength,
       [](std::size_t n) { return "http://u:" + std::string(n, 'p') + "@x.com/"; }},
  };
  for (const Limit& limit : limits) {
    EXPECT_TRUE(SplitAddress(CanonicalizeAddress(limit.make(limit.max))).has_value()) << limit.part;
    EXPECT_FALSE(SplitAddress(CanonicalizeAddress(limit.make(limit.max + 1))).has_value()) << limit.part;
  }
}

TEST(AddressLimits, TheTargetIsMeasuredAfterDotSegmentsAreResolved) {
  std::string longBeforeResolving = "http://x.com/" + std::string(3000, 'a') + "/../b";
  std::optional<AddressParts> parts = SplitAddress(CanonicalizeAddress(longBeforeResolving));
  ASSERT_TRUE(parts.has_value());
  EXPECT_EQ(parts->target, "/b");
}

TEST(AddressCanonical, KeepsTheOriginalSchemeAndAuthorityBytes) {
  EXPECT_EQ(CanonicalizeAddress("HTTP://U:P@Www.X.com:81/a/../b?c#d"), "HTTP://U:P@Www.X.com:81/b?c");
  EXPECT_EQ(CanonicalizeAddress("www.x.com/a"), "");
}

TEST(AddressCanonical, CanonicalisingTwiceGivesTheSameAsOnce) {
  const char* pieces[] = {"/", "/", ".", "..", "a", "b", "?", " ", "\t", "%2e", "#", "./", "../", "\xB8"};
  std::mt19937 random(20261211);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> length(0, 12);
  for (int round = 0; round < 20000; ++round) {
    std::string address = "http://h.x.com";
    for (int n = length(random); n > 0; --n) address += pieces[pick(random)];
    std::string once = CanonicalizeAddress(address);
    ASSERT_EQ(CanonicalizeAddress(once), once) << '"' << address << '"';
  }
}

TEST(AddressFragment, IsCutAtTheFirstHash) {
  EXPECT_EQ(CutFragment("http://x.com/a?b#c#d"), "http://x.com/a?b");
  EXPECT_EQ(CutFragment("#x"), "");
  EXPECT_EQ(CutFragment("http://x.com/"), "http://x.com/");
}

}  // namespace
}  // namespace tunelark
