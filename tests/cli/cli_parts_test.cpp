// The pieces of the command line that decide something on their own: which
// site an address or argument names, what a batch list holds, how page texts
// are made safe lines, and when a download counts as found.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/batch_input.h"
#include "cli/cli_run.h"
#include "cli/output_format.h"
#include "cli/progress_line.h"
#include "cli/resolve_record.h"
#include "cli/site_detection.h"
#include "fixture_site.h"
#include "site_rows.h"

namespace tunelark {
namespace {

struct HostCase {
  const char* address;
  std::vector<int> rows;
};

class SitesNamedByHostTest : public ::testing::TestWithParam<HostCase> {};

TEST_P(SitesNamedByHostTest, MatchesKeysInTheHostOnly) {
  EXPECT_EQ(SitesNamedByHost(GetParam().address), GetParam().rows) << GetParam().address;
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
      {"mixd", -1},     {"mixdjx", -1}};
  for (const auto& [argument, row] : cases) EXPECT_EQ(ParseSiteArgument(argument), row) << argument;
}

TEST(ReadBatchAddressesTest, SkipsBlanksAndCommentsAndStripsLineEnds) {
  using namespace std::string_literals;
  std::istringstream list(
      "http://a.ccc333.com/1\r\n"
      "\n"
      "   \t\r\n"
      "# a comment\n"
      "  # an indented comment\n"
      "\thttp://b.ccc333.com/2  \n"
      "http://c.ccc333.com/3\0trailing bytes\n"
      "http://d.ccc333.com/#4"s);
  EXPECT_EQ(ReadBatchAddresses(list),
            (std::vector<std::string>{"http://a.ccc333.com/1", "http://b.ccc333.com/2", "http://c.ccc333.com/3",
                                      "http://d.ccc333.com/#4"}));
}

// A line is read as pasted text: every address it holds, in order, and
// repeats kept, since each line is a record of its own; a line with no
// address stays whole, for the run to say what is wrong with it.
TEST(ReadBatchAddressesTest, TakesTheAddressesOutOfEachLine) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
      {"【夜色迷离】 http://www.92cc.com/dance/20292.html 复制链接到浏览器打开\n",
       {"http://www.92cc.com/dance/20292.html"}},
      {"http://a.9ku.com/1.htm http://b.9ku.com/2.htm,http://c.9ku.com/3.htm\n",
       {"http://a.9ku.com/1.htm", "http://b.9ku.com/2.htm", "http://c.9ku.com/3.htm"}},
      {"（http://a.9ku.com/1.htm）。\nhttp://a.9ku.com/1.htm.\n", {"http://a.9ku.com/1.htm", "http://a.9ku.com/1.htm"}},
      {"# http://a.9ku.com/commented.htm\n  www.9ku.com/play/1.htm  \n", {"www.9ku.com/play/1.htm"}},
  };
  for (const auto& [text, addresses] : cases) {
    std::istringstream list(text);
    EXPECT_EQ(ReadBatchAddresses(list), addresses) << text;
  }
}

TEST(DisplayLineTest, DecodesAndBlanksEveryControlCharacter) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"\xB8\xE8\xC3\xFB", "\xE6\xAD\x8C\xE5\x90\x8D"},             // 歌名 from GBK
      {"\xE6\xAD\x8C\xE5\x90\x8D", "\xE6\xAD\x8C\xE5\x90\x8D"},     // 歌名 already UTF-8
      {"one\r\ntwo\nthree", "one  two three"},
      {"red \x1B[31mtitle\x07", "red  [31mtitle "},
      {"c1 \xC2\x9B" "31m and \xC2\x85 end \x7F", "c1  31m and   end  "},
      {"\xC2\xA0nbsp stays", "\xC2\xA0nbsp stays"},
  };
  for (const auto& [bytes, line] : cases) EXPECT_EQ(DisplayLine(bytes), line) << bytes;
}

TEST(FormatNoticeMessageTest, KeepsLineBreaksAsNewlines) {
  EXPECT_EQ(FormatNoticeMessage("one\r\ntwo\rthree\n\x1B"), "tunelark-cli: one\ntwo\nthree\n \n");
  EXPECT_EQ(FormatNoticeMessage("done\r\n"), "tunelark-cli: done\n");
}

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

TEST(RunCliTest, OutputThatCannotBeWrittenIsNoSuccess) {
  for (const std::vector<const char*>& argv :
       {std::vector<const char*>{"tunelark-cli", "--list-sites"}, {"tunelark-cli", "--version"}}) {
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    out.setstate(std::ios::badbit);
    EXPECT_EQ(RunCli(static_cast<int>(argv.size()), argv.data(), in, out, err), kExitSomeUnresolved) << argv[1];
    EXPECT_EQ(err.str(), "tunelark-cli: cannot write to standard output\n");
  }
}

TEST(ProgressTextTest, ShowsWhatIsKnown) {
  using std::chrono::seconds;
  EXPECT_EQ(ProgressText({"a.mp3", 3 << 20, 12 << 20}, seconds(3)), "a.mp3   25.0%  3.0 MiB of 12.0 MiB  1.0 MiB/s  ETA 0:09");
  EXPECT_EQ(ProgressText({"a.mp3", 500, std::nullopt}, seconds(1)), "a.mp3  500 B  500 B/s");
  EXPECT_EQ(ProgressText({"a.mp3", 0, 100}, seconds(0)), "a.mp3    0.0%  0 B of 100 B");
  EXPECT_EQ(ProgressText({"a.mp3", 1024, 1 << 30}, seconds(1)), "a.mp3    0.0%  1.0 KiB of 1.0 GiB  1.0 KiB/s  ETA 291:16:15");
  // A resume: what the unfinished file held at the start is no speed.
  EXPECT_EQ(ProgressText({"a.mp3", 9 << 20, 12 << 20}, seconds(3), 6 << 20), "a.mp3   75.0%  9.0 MiB of 12.0 MiB  1.0 MiB/s  ETA 0:03");
  EXPECT_EQ(ProgressText({"a.mp3", 6 << 20, 12 << 20}, seconds(3), 6 << 20), "a.mp3   50.0%  6.0 MiB of 12.0 MiB");
}

// On a terminal the line is redrawn in place with carriage returns, and each
// finished file leaves its last state on a line of its own.
TEST(RunCliTest, ProgressIsDrawnInPlaceOnATerminal) {
  testing::FixtureSite site;
  const testing::ScopedFixtureProxy proxy(site);
  const std::string folder = ::testing::TempDir() + "tunelark-progress-" + std::to_string(::getpid());
  const std::string page = testing::FixtureSite::Row(kCcc333Row).playPage;
  const std::vector<const char*> argv{"tunelark-cli", "-d", "--force-overwrites", "-g", "-P", folder.c_str(), page.c_str()};
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunCli(static_cast<int>(argv.size()), argv.data(), in, out, err, true), kExitAllResolved) << err.str();
  EXPECT_EQ(out.str(), testing::FixtureSite::Row(kCcc333Row).download + "\n");
  const std::string drawn = err.str();
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.front(), '\r');
  EXPECT_EQ(drawn.back(), '\n');
  EXPECT_NE(drawn.find("100.0%"), std::string::npos);
  EXPECT_EQ(std::count(drawn.begin(), drawn.end(), '\n'), 1);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tunelark
