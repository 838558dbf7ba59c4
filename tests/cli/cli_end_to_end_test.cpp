// tunelark-cli as a user runs it: the built program as a child process,
// talking to the loopback fixture of the thirteen sites through http_proxy.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <atomic>
#include <memory>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "child_process.h"
#include "fixture_site.h"
#include "site_rows.h"
#include "text/code_page.h"

#ifndef TUNELARK_CLI_PATH
#error "TUNELARK_CLI_PATH must name the built tunelark-cli"
#endif

namespace tunelark {
namespace {

using ::testing::AllOf;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;
using testing::ChildResult;
using testing::FixtureRow;
using testing::FixtureSite;


// UTF-8 of texts the program holds in GBK, written out here so that the
// expectations do not go through the conversion under test.
constexpr const char* kSongNameUtf8 = "\xe6\xad\x8c\xe5\x90\x8d";  // 歌名
constexpr const char* kSongNameGbk = "\xB8\xE8\xC3\xFB";           // 歌名
// "你输入的不是你选择的地址"
constexpr const char* kWrongSiteUtf8 =
    "\xe4\xbd\xa0\xe8\xbe\x93\xe5\x85\xa5\xe7\x9a\x84\xe4\xb8\x8d\xe6\x98\xaf\xe4\xbd\xa0\xe9\x80\x89\xe6\x8b\xa9"
    "\xe7\x9a\x84\xe5\x9c\xb0\xe5\x9d\x80";
// "无法解析的网站。\r\n因网站编码一直变动所以不予以更新"
constexpr const char* kRetiredUtf8Line1 =
    "\xe6\x97\xa0\xe6\xb3\x95\xe8\xa7\xa3\xe6\x9e\x90\xe7\x9a\x84\xe7\xbd\x91\xe7\xab\x99\xe3\x80\x82";
constexpr const char* kRetiredUtf8Line2 =
    "\xe5\x9b\xa0\xe7\xbd\x91\xe7\xab\x99\xe7\xbc\x96\xe7\xa0\x81\xe4\xb8\x80\xe7\x9b\xb4\xe5\x8f\x98\xe5\x8a\xa8"
    "\xe6\x89\x80\xe4\xbb\xa5\xe4\xb8\x8d\xe4\xba\x88\xe4\xbb\xa5\xe6\x9b\xb4\xe6\x96\xb0";
// "直接复制到迅雷下载文件名修改为xxx.mp3即可"
constexpr const char* kMixdjNoticeUtf8 =
    "\xe7\x9b\xb4\xe6\x8e\xa5\xe5\xa4\x8d\xe5\x88\xb6\xe5\x88\xb0\xe8\xbf\x85\xe9\x9b\xb7\xe4\xb8\x8b\xe8\xbd\xbd"
    "\xe6\x96\x87\xe4\xbb\xb6\xe5\x90\x8d\xe4\xbf\xae\xe6\x94\xb9\xe4\xb8\xbaxxx.mp3\xe5\x8d\xb3\xe5\x8f\xaf";
constexpr const char* kMixdjNoticeTitleUtf8 = "\xe5\x8f\xaa\xe6\x8f\x90\xe7\xa4\xba\xe4\xb8\x80\xe6\xac\xa1";  // 只提示一次
constexpr const char* kDefaultTitleUtf8 = "\xe4\xbf\xa1\xe6\x81\xaf\xef\xbc\x9a";  // 信息：
constexpr const char* kEmptyAddressUtf8 = "\xe6\xb2\xa1\xe8\xbe\x93\xe5\x85\xa5\xe4\xb8\x9c\xe8\xa5\xbf...";  // 没输入东西...

// A ccc333 play page served in place of a file, with a GBK title.
constexpr const char* kGbkPage = "http://www.ccc333.com/play/gbk-title.html";
constexpr const char* kGbkDownload = "http://mp3.ccc333.com/2024/gbk-title.mp3";

// Builds the smallest page the ccc333 recipe accepts. The word ccc333 in the body passes the site
// check, and the download sits between the cut markers var righturl=" and ";</script>, which the
// trace test below names. Title and download go in as raw bytes with no escaping, so a hostile
// title reaches the program exactly as given.
std::string Ccc333Page(std::string_view title, std::string_view download) {
  return "<html><head><title>" + std::string(title) + "</title></head><body>ccc333\n<script>var righturl=\"" +
         std::string(download) + "\";</script></body></html>";
}

// Splits on '\n' only, so a '\r' stays at the end of its line. A final newline adds no empty line,
// and empty text gives no lines at all. For example, "a\nb\n" gives {"a","b"} and "a\n\nb" gives
// {"a","","b"}. The tests use the count to prove that a record took exactly one line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

class CliTest : public ::testing::Test {
 protected:
  // Every test starts with the GBK-titled ccc333 page on the fixture. The title goes out as GBK
  // bytes, so the program under test does the conversion that the expectations check.
  void SetUp() override { site_.Serve(kGbkPage, Ccc333Page(kSongNameGbk, kGbkDownload)); }

  // Runs the built program with every proxy variable removed except http_proxy, which sends each
  // fetch through the fixture site. The input string is written to its standard input. A run that
  // passes 60 seconds is recorded as a failure, yet its result is still returned for the caller's
  // own checks.
  ChildResult Cli(const std::vector<std::string>& arguments, const std::string& input = {}) {
    ChildResult result =
        testing::RunChild(TUNELARK_CLI_PATH, arguments,
                          testing::EnvironmentWithoutProxies({"http_proxy=" + site_.ProxyUrl()}), input,
                          std::chrono::seconds(60));
    EXPECT_FALSE(result.timedOut);
    return result;
  }

  // Google Test builds a new fixture object for each test, so pages, delays and requests from one
  // test are gone in the next.
  FixtureSite site_;
};

// --- output modes ---------------------------------------------------------

struct ModeCase {
  // Options that go before the single address; out is the exact standard output expected from
  // them.
  std::vector<std::string> flags;
  std::string out;
};

// Google Test prints a parameter through this overload, so a failing case shows its flags instead
// of the struct's raw bytes.
void PrintTo(const ModeCase& mode, std::ostream* os) { *os << ::testing::PrintToString(mode.flags); }

class CliOutputModeTest : public CliTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(CliOutputModeTest, PrintsTheGbkTitleAsUtf8) {
  // The address always goes last, after every flag of the case.
  std::vector<std::string> arguments = GetParam().flags;
  arguments.emplace_back(kGbkPage);
  const ChildResult result = Cli(arguments);
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.out, GetParam().out);
  EXPECT_EQ(result.err, "");
}

// With both -e and -g the title line comes first, whatever order the flags are given in. A site
// may be named by its key or by a row number, and either must give the same download as taking the
// site from the host.
INSTANTIATE_TEST_SUITE_P(
    PlainModes, CliOutputModeTest,
    ::testing::Values(
        ModeCase{{}, std::string("Title: ") + kSongNameUtf8 + "\nDownload: " + kGbkDownload + "\n"},
        ModeCase{{"-g"}, std::string(kGbkDownload) + "\n"},
        ModeCase{{"--get-url"}, std::string(kGbkDownload) + "\n"},
        ModeCase{{"-e"}, std::string(kSongNameUtf8) + "\n"},
        ModeCase{{"-e", "-g"}, std::string(kSongNameUtf8) + "\n" + kGbkDownload + "\n"},
        ModeCase{{"-g", "--get-title"}, std::string(kSongNameUtf8) + "\n" + kGbkDownload + "\n"},
        ModeCase{{"--site", "ccc333", "-g"}, std::string(kGbkDownload) + "\n"},
        ModeCase{{"--site", "11", "-g"}, std::string(kGbkDownload) + "\n"}));

TEST_F(CliTest, JsonRecordCarriesTheSiteAndTheUtf8Texts) {
  // -j prints one JSON object per address, each on a line of its own.
  const ChildResult result = Cli({"-j", kGbkPage});
  EXPECT_EQ(result.exitStatus, 0);
  ASSERT_THAT(result.out, EndsWith("}\n"));
  ASSERT_EQ(Lines(result.out).size(), 1U);
  const auto record = nlohmann::json::parse(result.out);
  // nlohmann::json keeps objects in a sorted map by default, so this equality ignores the order of
  // the keys. The StartsWith check below is what pins the order. The headers are what a later
  // downloader must send: the play page as Referer and a fixed User-Agent.
  EXPECT_EQ(record, nlohmann::json::parse(std::string(R"({"address":")") + kGbkPage + R"(","site":"ccc333","title":")" +
                                         kSongNameUtf8 + R"(","download":")" + kGbkDownload +
                                         R"(","ok":true,"notices":[],"http_headers":{"Referer":")" + kGbkPage +
                                         R"json(","User-Agent":"Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)"}})json"));
  // The keys come in a fixed order, the order a reader of the line expects.
  EXPECT_THAT(result.out, StartsWith(R"({"address":)"));
}

TEST_F(CliTest, EverySiteOfTheFixtureIsTakenFromItsHostAndResolves) {
  // Collects the play page of every row that resolves into a single run with no --site, so each
  // site must be chosen from its address's host alone. Rows that do not resolve are skipped and
  // their indexes are not kept.
  std::vector<std::string> arguments{"--json"};
  std::vector<int> rows;
  for (int row = 0; row < static_cast<int>(FixtureSite::kRowCount); ++row) {
    if (!FixtureSite::Row(row).resolves) continue;
    arguments.push_back(FixtureSite::Row(row).playPage);
    rows.push_back(row);
  }
  const ChildResult result = Cli(arguments);
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  // Records come one per line in the order of the addresses, which is why line i is checked
  // against rows[i].
  const std::vector<std::string> lines = Lines(result.out);
  ASSERT_EQ(lines.size(), rows.size()) << result.out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const FixtureRow& row = FixtureSite::Row(rows[i]);
    const auto record = nlohmann::json::parse(lines[i]);
    EXPECT_EQ(record["address"], row.playPage);
    // The fixture holds titles and downloads in GBK; DisplayUtf8 converts them for the comparison,
    // as the program must.
    EXPECT_EQ(record["title"], DisplayUtf8(row.title)) << row.playPage;
    EXPECT_EQ(record["download"], DisplayUtf8(row.download)) << row.playPage;
    EXPECT_EQ(record["ok"], true) << row.playPage;
    EXPECT_NE(record["site"], "") << row.playPage;
  }
}

// Keys that look like numbers ("3378", "92cc") name their sites too.
TEST_F(CliTest, EverySiteResolvesWhenNamedByItsKey) {
  // Fixture rows and SiteTable share indexes, so the play page of row i is resolved under the key
  // of row i. Each site gets a process of its own, so one site's failure cannot hide another's.
  for (std::size_t row = 0; row < kSiteCount; ++row) {
    const FixtureRow& fixture = FixtureSite::Row(static_cast<int>(row));
    if (!fixture.resolves) continue;
    const ChildResult result = Cli({"-g", "--site", std::string(SiteTable[row].key), fixture.playPage});
    EXPECT_EQ(result.exitStatus, 0) << SiteTable[row].key << ": " << result.err;
    EXPECT_EQ(result.out, DisplayUtf8(fixture.download) + "\n") << SiteTable[row].key;
  }
}

TEST_F(CliTest, LineBreaksAndEscapesInAPageStayInsideTheirRecord) {
  const std::string address = "http://www.ccc333.com/play/broken-title.html";
  // The title holds a CR, an LF and a terminal escape sequence.
  site_.Serve(address, Ccc333Page("one\r\ntwo\x1B[2J", kGbkDownload));
  const ChildResult plain = Cli({address});
  // In plain output each of the three control bytes becomes a space, so "one\r\ntwo\x1B[2J" reads
  // "one  two [2J". A page can then neither add output lines nor send commands to the terminal.
  EXPECT_EQ(plain.out, std::string("Title: one  two [2J\nDownload: ") + kGbkDownload + "\n");
  const ChildResult json = Cli({"-j", address});
  EXPECT_EQ(nlohmann::json::parse(json.out)["title"], "one\r\ntwo\x1B[2J");
  EXPECT_THAT(json.out, AllOf(HasSubstr(R"(one\r\ntwo\u001b[2J)"), EndsWith("}\n")));
  EXPECT_EQ(Lines(json.out).size(), 1U);
}

// A page's bytes reach the output whatever they are: invalid GBK, invalid
// UTF-8, binary, a zero byte. Plain output stays valid UTF-8 and JSON stays
// parseable (the parser rejects invalid UTF-8 in a string).
struct HostileTitleCase {
  // Suffix of the test's name in the Google Test output.
  const char* name;
  // Raw bytes placed between the title tags of the page.
  std::string title;
};

class CliHostilePageTest : public CliTest, public ::testing::WithParamInterface<HostileTitleCase> {};

// Each case checks both modes. The plain text must be valid UTF-8 and still carry the intact
// download line. The JSON must stay on one line, and its title must be valid UTF-8 after parsing.
TEST_P(CliHostilePageTest, OutputStaysValidUtf8) {
  const std::string address = "http://www.ccc333.com/play/hostile.html";
  site_.Serve(address, Ccc333Page(GetParam().title, kGbkDownload));
  const ChildResult plain = Cli({address});
  EXPECT_TRUE(IsValidUtf8(plain.out)) << ::testing::PrintToString(plain.out);
  EXPECT_THAT(plain.out, HasSubstr(std::string("Download: ") + kGbkDownload + "\n"));
  const ChildResult json = Cli({"-j", address});
  ASSERT_EQ(Lines(json.out).size(), 1U);
  const nlohmann::json record = nlohmann::json::parse(json.out);
  EXPECT_TRUE(IsValidUtf8(record["title"].get<std::string>()));
  EXPECT_EQ(record["download"], kGbkDownload);
}

// Every byte value from 1 to 255 appears exactly once, in a scattered order. Because 167 shares no
// factor with 255 (3·5·17), i*167 mod 255 for i from 1 to 255 takes each value from 0 to 254 once,
// and adding 1 shifts that to 1..255. For example, i=1 gives 168 and i=2 gives 334 mod 255 + 1 =
// 80. No zero byte appears, since a zero would end the page text.
std::string BinaryBytes() {
  std::string bytes;
  for (int i = 1; i < 256; ++i) bytes += static_cast<char>((i * 167) % 255 + 1);
  return bytes;
}

// The lambda names each instance after its case, e.g.
// Titles/CliHostilePageTest.OutputStaysValidUtf8/Binary.
INSTANTIATE_TEST_SUITE_P(
    Titles, CliHostilePageTest,
    ::testing::Values(HostileTitleCase{"InvalidGbk", "\x80\xFF\xFE\xA1"},
                      HostileTitleCase{"InvalidUtf8", "\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80"},
                      HostileTitleCase{"LoneLeadByteAtEnd", "abc\xB0"},
                      HostileTitleCase{"Binary", BinaryBytes()}),
    [](const auto& info) { return std::string(info.param.name); });

// The page text ends at the zero, right after "<title>a". The title's closing tag and the righturl
// marker are lost with the rest, so the title comes out empty, the record is not ok and the run
// exits 1.
TEST_F(CliTest, AZeroByteEndsThePageText) {
  const std::string address = "http://www.ccc333.com/play/zero.html";
  // The explicit length 3 keeps the zero byte, which a plain literal would stop at.
  site_.Serve(address, Ccc333Page(std::string("a\0b", 3), kGbkDownload));
  const ChildResult result = Cli({"-j", address});
  EXPECT_EQ(result.exitStatus, 1);
  const nlohmann::json record = nlohmann::json::parse(result.out);
  EXPECT_EQ(record["title"], "");
  EXPECT_EQ(record["ok"], false);
}

// --- site list ------------------------------------------------------------

TEST_F(CliTest, ListSitesGivesIndexKeyAndLabel) {
  // Plain form: one line per site, with index, key and label separated by tabs.
  const ChildResult plain = Cli({"--list-sites"});
  EXPECT_EQ(plain.exitStatus, 0);
  const std::vector<std::string> lines = Lines(plain.out);
  ASSERT_EQ(lines.size(), kSiteCount);
  EXPECT_EQ(lines[1], "1\tdjkk\tdjkk - dj\xe5\x97\xa8\xe5\x97\xa8\xe7\xbd\x91\xe5\x81\x9c\xe6\xad\xa2\xe8\xa7\xa3\xe6\x9e\x90");  // dj嗨嗨网停止解析
  EXPECT_EQ(lines[3], "3\tdjrrr\tdjrrr");
  // For mydj99 only the start of the label is fixed: its key followed by a space.
  EXPECT_THAT(lines[static_cast<std::size_t>(kMydj99Row)],
              StartsWith(std::to_string(kMydj99Row) + "\tmydj99\tmydj99 "));

  // JSON form: a single array on a single line, with entries in row order.
  const ChildResult json = Cli({"--list-sites", "-j"});
  EXPECT_EQ(json.exitStatus, 0);
  ASSERT_EQ(Lines(json.out).size(), 1U);
  const auto list = nlohmann::json::parse(json.out);
  ASSERT_EQ(list.size(), kSiteCount);
  for (std::size_t row = 0; row < list.size(); ++row) {
    const std::string key = list[row]["key"].get<std::string>();
    const std::string label = list[row]["label"].get<std::string>();
    EXPECT_EQ(list[row]["index"], row);
    // Each entry must rebuild the plain line of the same row, so both forms list the same sites in
    // the same way.
    EXPECT_EQ(lines[row], std::to_string(row) + "\t" + key + "\t" + label);
  }
}

// --- notices and failures -------------------------------------------------

TEST_F(CliTest, MixdjNoticeComesOncePerProcess) {
  const std::string page = FixtureSite::Row(kMixdjRow).playPage;
  const std::string notice = std::string("tunelark-cli: ") + kMixdjNoticeUtf8 + "\n";
  // The same MixDJ page is given twice in one process.
  const ChildResult result = Cli({"-j", page, page});
  EXPECT_EQ(result.exitStatus, 0);
  // Standard error gets the notice only once, with the program's name in front.
  EXPECT_EQ(result.err, notice);
  const std::vector<std::string> lines = Lines(result.out);
  ASSERT_EQ(lines.size(), 2U);
  // The notice is attached to the first record only, with its title and an information icon; the
  // second record carries an empty array.
  EXPECT_EQ(nlohmann::json::parse(lines[0])["notices"],
            nlohmann::json::parse(std::string(R"([{"text":")") + kMixdjNoticeUtf8 + R"(","title":")" +
                                  kMixdjNoticeTitleUtf8 + R"(","icon":"information"}])"));
  EXPECT_EQ(nlohmann::json::parse(lines[1])["notices"], nlohmann::json::array());

  // A new process is a new start: the notice is due again.
  EXPECT_EQ(Cli({"-g", page}).err, notice);
}

struct FailureCase {
  const char* name;
  std::vector<std::string> arguments;
  // The address named in the final error line; the empty string for the empty-address case.
  std::string failedAddress;
  std::string notice;  // the notice line before the failure line, if any
};

// Failing instances are named by the case name rather than by their vectors.
void PrintTo(const FailureCase& failure, std::ostream* os) { *os << failure.name; }

class CliFailureTest : public CliTest, public ::testing::WithParamInterface<FailureCase> {
 protected:
  // Adds two pages beside the GBK one. The first is a ccc333 page that passes the site check but
  // has no righturl marker. The second is a mixdj page with no file address.
  void SetUp() override {
    CliTest::SetUp();
    site_.Serve("http://www.ccc333.com/play/no-markers.html", "<title>t</title> ccc333, but no address");
    site_.Serve("http://www.mixdj.com/play/no-file.html", "<title>t</title> mixdj, but no file");
  }
};

// Each failing address exits 1. Standard error holds any notice lines first, then exactly one line
// naming the address.
TEST_P(CliFailureTest, ExitsOneAndNamesTheAddress) {
  const FailureCase& failure = GetParam();
  const ChildResult result = Cli(failure.arguments);
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.err, failure.notice + "tunelark-cli: no audio address found in " + failure.failedAddress + "\n");
}

// An address the fixture does not serve draws the same wrong-site notice as a page of another
// site. The retired site's notice holds a line break, so it shows as two lines. An empty address
// given with --site still reaches the site's empty-address notice, whereas without --site it is a
// usage error (see HostlessAddress).
INSTANTIATE_TEST_SUITE_P(
    Addresses, CliFailureTest,
    ::testing::Values(
        FailureCase{"PageOfAnotherSite",
                    {"-g", "--site", "ccc333", FixtureSite::Row(kMixdjRow).playPage},
                    FixtureSite::Row(kMixdjRow).playPage,
                    std::string("tunelark-cli: ") + kWrongSiteUtf8 + "\n"},
        FailureCase{"MissingMarkers",
                    {"-g", "http://www.ccc333.com/play/no-markers.html"},
                    "http://www.ccc333.com/play/no-markers.html",
                    ""},
        // The recipe leaves the bare site address, which is no audio file,
        // and still gives its one-time notice.
        FailureCase{"BareSiteAddress",
                    {"-g", "http://www.mixdj.com/play/no-file.html"},
                    "http://www.mixdj.com/play/no-file.html",
                    std::string("tunelark-cli: ") + kMixdjNoticeUtf8 + "\n"},
        FailureCase{"NoSuchPage",
                    {"-g", "http://www.ccc333.com/play/missing.html"},
                    "http://www.ccc333.com/play/missing.html",
                    std::string("tunelark-cli: ") + kWrongSiteUtf8 + "\n"},
        FailureCase{"RetiredSite",
                    {"-g", "http://www.djkk.com/play/1.html"},
                    "http://www.djkk.com/play/1.html",
                    std::string("tunelark-cli: ") + kRetiredUtf8Line1 + "\n" + kRetiredUtf8Line2 + "\n"},
        FailureCase{"EmptyAddress", {"-g", "--site", "11", ""}, "", std::string("tunelark-cli: ") + kEmptyAddressUtf8 + "\n"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(CliTest, OneFailureAmongSeveralStillPrintsEveryRecord) {
  const std::string good = FixtureSite::Row(kCcc333Row).playPage;
  const std::string wrong = FixtureSite::Row(kMixdjRow).playPage;
  // With --site ccc333 the middle MixDJ page fails the check, but the run goes on to the third
  // address. It prints all three records in order and exits 1.
  const ChildResult result = Cli({"-j", "--site", "ccc333", good, wrong, good});
  EXPECT_EQ(result.exitStatus, 1);
  const std::vector<std::string> lines = Lines(result.out);
  ASSERT_EQ(lines.size(), 3U);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["ok"], true);
  const auto failed = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(failed["ok"], false);
  EXPECT_EQ(failed["download"], "");
  // A failed check's notice carries the title "Error" and the icon "stop", unlike the information
  // notice of MixDJ.
  EXPECT_EQ(failed["notices"], nlohmann::json::parse(std::string(R"([{"text":")") + kWrongSiteUtf8 +
                                                     R"(","title":"Error","icon":"stop"}])"));
  EXPECT_EQ(nlohmann::json::parse(lines[2])["ok"], true);
}

TEST_F(CliTest, RetiredSiteNoticeHasTheDefaultTitleAndNoIcon) {
  // The retired site is answered from its row alone, with no fetch. In JSON the notice's two lines
  // stay one text joined by \r\n, where standard error shows them as two lines.
  const ChildResult result = Cli({"-j", "http://www.djkk.com/play/1.html"});
  EXPECT_EQ(nlohmann::json::parse(result.out)["notices"],
            nlohmann::json::parse(std::string(R"([{"text":")") + kRetiredUtf8Line1 + R"(\r\n)" + kRetiredUtf8Line2 +
                                  R"(","title":")" + kDefaultTitleUtf8 + R"(","icon":"none"}])"));
  // No request at all proves that no page was fetched for the retired site.
  EXPECT_THAT(site_.RequestedAddresses(), IsEmpty());
}

// --- usage errors ---------------------------------------------------------

struct UsageCase {
  const char* name;
  std::vector<std::string> arguments;
  // Text that must appear in the single error line.
  std::string reason;  // expected within the one line on standard error
};

void PrintTo(const UsageCase& usage, std::ostream* os) { *os << usage.name; }

class CliUsageTest : public CliTest, public ::testing::WithParamInterface<UsageCase> {};

// Usage errors are found before anything is fetched. The run exits 2 with empty standard output
// and one stderr line that starts with the program's name and ends with the --help hint, and the
// fixture sees no request.
TEST_P(CliUsageTest, ExitsTwoWithOneLineAndFetchesNothing) {
  const ChildResult result = Cli(GetParam().arguments);
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_THAT(result.err, AllOf(StartsWith("tunelark-cli: "), HasSubstr(GetParam().reason), EndsWith(" (try --help)\n")));
  EXPECT_EQ(Lines(result.err).size(), 1U) << result.err;
  EXPECT_THAT(site_.RequestedAddresses(), IsEmpty());
}

// -g and -e clash with -j, and --list-sites clashes with addresses. -a /dev/null reads an empty
// batch, which leaves no address. In AmbiguousHost the host dj97.9ku.com holds two keys, and the
// whole list is checked before the first, good address runs. In HostlessAddress an empty address
// without --site has no host to take a site from.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CliUsageTest,
    ::testing::Values(
        UsageCase{"UnknownSite", {"--site", "x", kGbkPage}, "unknown site 'x'"},
        UsageCase{"SiteIndexPastTheList", {"--site", std::to_string(kPastTheList), kGbkPage},
                  "unknown site '" + std::to_string(kPastTheList) + "'"},
        UsageCase{"NoAddress", {}, "no address given"},
        UsageCase{"NoAddressInBatch", {"-a", "/dev/null"}, "no address given"},
        UsageCase{"UrlWithJson", {"-g", "-j", kGbkPage}, "--json"},
        UsageCase{"TitleWithJson", {"-e", "-j", kGbkPage}, "--json"},
        UsageCase{"ListSitesWithAddress", {"--list-sites", kGbkPage}, "--list-sites"},
        UsageCase{"UnknownOption", {"--frobnicate", kGbkPage}, "frobnicate"},
        UsageCase{"UnreadableBatchFile", {"-a", "/nonexistent/batch.txt"}, "cannot read batch file '/nonexistent/batch.txt'"},
        // the host names two keys; the good address before it is not run either
        UsageCase{"AmbiguousHost", {kGbkPage, "http://dj97.9ku.com/play/1.html"}, "more than one key (dj97, 9ku)"},
        UsageCase{"NoWebAddressNamesNoSite", {"www.example.com/ccc333/1.html"},
                  "it is no http or https address, and names none of the keys hi193, djkk"},
        UsageCase{"HostlessAddress", {""}, "cannot tell the site of ''"}),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return info.param.name; });

TEST_F(CliTest, HelpAndVersionExitZero) {
  const ChildResult version = Cli({"--version"});
  EXPECT_EQ(version.exitStatus, 0);
  // TUNELARK_VERSION must come from the build as a string literal, since it is pasted between two
  // literals.
  EXPECT_EQ(version.out, "tunelark-cli " TUNELARK_VERSION "\n");

  const ChildResult help = Cli({"--help"});
  EXPECT_EQ(help.exitStatus, 0);
  // The help text states the row range, and the last row index is kSiteCount - 1.
  EXPECT_THAT(help.out, AllOf(HasSubstr("--site"), HasSubstr("--batch-file"), HasSubstr("mydj99"),
                              HasSubstr("site row 0 to " + std::to_string(kSiteCount - 1))));
  EXPECT_EQ(help.err, "");
}

// --- several addresses at once --------------------------------------------

std::vector<std::string> AddressesOf(const std::string& jsonLines) {
  // Parses each line as a record and collects its address, keeping the line order.
  std::vector<std::string> addresses;
  for (const std::string& line : Lines(jsonLines)) addresses.push_back(nlohmann::json::parse(line)["address"]);
  return addresses;
}

// Records follow the addresses whatever order their runs end in, and the
// one-time notice goes to the first MixDJ address that passes its check, as
// in a run of one address after another. The first MixDJ address here fails
// its check; the second passes slowly, the third quickly.
TEST_F(CliTest, SeveralAtOnceKeepTheOrderOfTheAddresses) {
  // This page passes the mixdj check and has a file address, so mixdj[1] and mixdj[2] succeed.
  // mixdj[0] serves a page without the word mixdj and fails its check.
  const std::string mixdjPage = "<title>m</title>mixdj var fileUrl = \"music/1.m4a\";";
  const std::vector<std::string> mixdj = {"http://www.mixdj.com/play/other-site.html",
                                          "http://www.mixdj.com/play/slow.html",
                                          "http://www.mixdj.com/play/fast.html"};
  site_.Serve(mixdj[0], "<title>w</title>a page of some other site");
  site_.Serve(mixdj[1], mixdjPage);
  site_.Serve(mixdj[2], mixdjPage);
  // mixdj[1] waits 600 ms and mixdj[2] not at all, so the third MixDJ address finishes before the
  // second.
  site_.Delay(std::chrono::milliseconds(600), mixdj[1]);
  std::vector<std::string> addresses = mixdj;
  // Six ccc333 addresses, each with its own title and download.
  for (int i = 0; i < 6; ++i) {
    const std::string address = "http://www.ccc333.com/play/" + std::to_string(i) + ".html";
    site_.Serve(address, Ccc333Page("t" + std::to_string(i), "http://mp3.ccc333.com/" + std::to_string(i) + ".mp3"));
    // Earlier addresses answer later.
    site_.Delay(std::chrono::milliseconds(60 * (6 - i)), address);
    addresses.push_back(address);
  }
  // -N 8 lets up to eight of the nine addresses run at the same time.
  std::vector<std::string> arguments = {"-j", "-N", "8"};
  arguments.insert(arguments.end(), addresses.begin(), addresses.end());

  const ChildResult parallel = Cli(arguments);
  EXPECT_EQ(parallel.exitStatus, 1);
  EXPECT_EQ(AddressesOf(parallel.out), addresses);
  const std::vector<std::string> records = Lines(parallel.out);
  ASSERT_EQ(records.size(), addresses.size());
  // The notice belongs to records[1], the first MixDJ address that passes, even though records[2]
  // finished first.
  EXPECT_EQ(nlohmann::json::parse(records[1])["notices"].size(), 1U);
  EXPECT_EQ(nlohmann::json::parse(records[2])["notices"].size(), 0U);
  // Standard error also follows address order: mixdj[0]'s wrong-site notice and failure line, then
  // the notice due to mixdj[1].
  EXPECT_EQ(parallel.err, std::string("tunelark-cli: ") + kWrongSiteUtf8 + "\n" +
                              "tunelark-cli: no audio address found in " + mixdj[0] + "\n" +
                              "tunelark-cli: " + kMixdjNoticeUtf8 + "\n");

  // arguments[2] is the "8" after -N. With 1 the addresses run one after another, and both streams
  // must match the parallel run byte for byte.
  arguments[2] = "1";
  const ChildResult oneByOne = Cli(arguments);
  EXPECT_EQ(oneByOne.out, parallel.out);
  EXPECT_EQ(oneByOne.err, parallel.err);
}

// The aria2 input file, read by aria2c itself through the fixture site:
// each song saved under the name --download gives it (its title and its
// address's extension), requested with its play page as Referer.
TEST_F(CliTest, Aria2cDownloadsWhatAria2OutputLists) {
  const FixtureRow& ccc333 = FixtureSite::Row(kCcc333Row);
  const FixtureRow& hcdj = FixtureSite::Row(kHcdjRow);
  site_.Serve(ccc333.download, "ccc333 song bytes");
  site_.Serve(hcdj.download, "hcdj song bytes");
  // The missing page in the middle gets no entry; it shows only in the exit status 1.
  const ChildResult listed = Cli({"--aria2", ccc333.playPage, "http://www.ccc333.com/play/missing.html", hcdj.playPage});
  EXPECT_EQ(listed.exitStatus, 1) << "the missing page has no audio address";
  // aria2's out= name is the title in UTF-8 plus the extension of the download address.
  const std::string ccc333Name = DisplayUtf8(ccc333.title) + ".mp3";
  const std::string hcdjName = DisplayUtf8(hcdj.title) + ".wma";
  // Each entry is the address on its own line, followed by indented referer= and out= options.
  EXPECT_EQ(listed.out, ccc333.download + "\n  referer=" + ccc333.playPage + "\n  out=" + ccc333Name + "\n" +
                            hcdj.download + "\n  referer=" + hcdj.playPage + "\n  out=" + hcdjName + "\n");

  char folderTemplate[] = "/tmp/tunelark-aria2-XXXXXX";
  // mkdtemp fills in the XXXXXX in place, so folderTemplate then holds the new folder's path.
  ASSERT_NE(mkdtemp(folderTemplate), nullptr);
  const std::string folder = folderTemplate;
  // Drops the requests made by the program, so what follows records aria2c's requests alone.
  site_.ClearRequests();
  // aria2c reads the list from standard input (-i -), saves into the folder and reaches the
  // fixture through --all-proxy, with no proxy variables set. --no-conf keeps any user
  // configuration out of the run, and --max-tries=1 allows one attempt per file.
  const ChildResult fetched = testing::RunChild(
      "/usr/bin/aria2c",
      {"-i", "-", "-d", folder, "--all-proxy=" + site_.ProxyUrl(), "--no-conf", "--quiet", "--max-tries=1"},
      testing::EnvironmentWithoutProxies(), listed.out, std::chrono::seconds(60));
  EXPECT_EQ(fetched.exitStatus, 0) << fetched.out << fetched.err;
  const auto read = [&](const std::string& name) {
    std::ifstream file(folder + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  };
  EXPECT_EQ(read(ccc333Name), "ccc333 song bytes");
  EXPECT_EQ(read(hcdjName), "hcdj song bytes");
  std::vector<std::string> referers;
  // Collects the Referer of each request, "(none)" where it is absent. Both sides are sorted
  // because aria2c may fetch the two files in either order.
  for (const auto& request : site_.Requests()) referers.push_back(request.Header("Referer").value_or("(none)"));
  std::sort(referers.begin(), referers.end());
  std::vector<std::string> expected = {ccc333.playPage, hcdj.playPage};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(referers, expected);
  std::filesystem::remove_all(folder);
}

// --- network --------------------------------------------------------------

// The address of a loopback port on which nothing listens any more.
std::string ClosedPortAddress() {
  // The handler does nothing; only the server's port is wanted.
  auto server = std::make_unique<testing::LoopbackServer>([](testing::Connection&) {});
  const std::string address = server->BaseUrl() + "/dj/1.htm";
  // Destroying the server closes its port before the address is ever used.
  server.reset();
  return address;
}

TEST_F(CliTest, SaysWhyAFetchCameToNothing) {
  const std::string address = ClosedPortAddress();
  // --proxy "" goes straight to the closed port, and --retries 0 allows a single try. With no page
  // at all, the ccc333 check fails too.
  const ChildResult result = Cli({"--proxy", "", "--retries", "0", "--site", "ccc333", address});
  EXPECT_EQ(result.exitStatus, 1);
  // Three lines, in order: why the fetch failed, the wrong-site notice, then the failure line.
  EXPECT_EQ(result.err, "tunelark-cli: cannot fetch the page " + address + ": connection refused\n" +
                            "tunelark-cli: " + kWrongSiteUtf8 + "\n" + "tunelark-cli: no audio address found in " +
                            address + "\n");
}

// --proxy "" connects directly even where http_proxy names a proxy (here the
// fixture site, which does not know this server's page).
TEST_F(CliTest, AnEmptyProxyGoesDirect) {
  // Answers any request with a ccc333 page. http_proxy still points at the fixture, which does not
  // serve this address, so success means the proxy was skipped.
  testing::LoopbackServer server([](testing::Connection& c) {
    testing::SendResponse(c, 200, Ccc333Page("direct", "http://mp3.ccc333.com/direct.mp3"));
  });
  const ChildResult result = Cli({"--proxy", "", "-g", "--site", "ccc333", server.BaseUrl() + "/dj/1.htm"});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.out, "http://mp3.ccc333.com/direct.mp3\n");
  ASSERT_EQ(server.RequestCount(), 1u);
  // A request line without the full address (origin form) shows the connection reached this server
  // directly.
  EXPECT_FALSE(server.Requests()[0].IsAbsoluteTarget()) << "a request through a proxy names the whole address";
}

TEST_F(CliTest, ProxyOptionTakesThePlaceOfTheEnvironment) {
  const FixtureRow& row = FixtureSite::Row(kCcc333Row);
  // Runs with no proxy variables at all, so the fixture can be reached only through --proxy.
  const ChildResult result =
      testing::RunChild(TUNELARK_CLI_PATH, {"--proxy", site_.ProxyUrl(), "-g", row.playPage},
                        testing::EnvironmentWithoutProxies(), "", std::chrono::seconds(60));
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.out, row.download + "\n");
  // row.requests lists the addresses the fixture must see for this row, in order.
  EXPECT_EQ(site_.RequestedAddresses(), row.requests);
}

TEST_F(CliTest, AResetBeforeAnyResponseIsTriedAgain) {
  // Shared between the handler and the final check, which reads it after the run.
  std::atomic<int> connections = 0;
  testing::LoopbackServer server([&](testing::Connection& c) {
    // The first connection is aborted before any response is sent; every later one gets the page.
    if (++connections == 1) {
      c.Abort();
    } else {
      testing::SendResponse(c, 200, Ccc333Page("again", "http://mp3.ccc333.com/again.mp3"));
    }
  });
  const ChildResult result = Cli({"--proxy", "", "-g", "--site", "ccc333", server.BaseUrl() + "/dj/1.htm"});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.out, "http://mp3.ccc333.com/again.mp3\n");
  // Exactly one extra try: the reset led to a second connection, and there was no third.
  EXPECT_EQ(connections, 2);
}

// An error page is the page: it is not asked for again, and the site check
// then speaks of it.
TEST_F(CliTest, AnErrorStatusIsNotTriedAgain) {
  // The 500 response carries a page, and its body is used as the fetched page.
  testing::LoopbackServer server([](testing::Connection& c) { testing::SendResponse(c, 500, "<title>oops</title>"); });
  const ChildResult result = Cli({"--proxy", "", "-e", "--site", "ccc333", server.BaseUrl() + "/dj/1.htm"});
  EXPECT_EQ(result.exitStatus, 1);
  // -e prints the title of the error page. The exit is 1 because that page has no ccc333 token.
  EXPECT_EQ(result.out, "oops\n");
  // A status error is final: one request only.
  EXPECT_EQ(server.RequestCount(), 1u);
  EXPECT_THAT(result.err, Not(HasSubstr("cannot download")));
}

// The trace alone tells which marker a changed page no longer has.
TEST_F(CliTest, TraceNamesTheMissingMarker) {
  const std::string address = "http://www.ccc333.com/play/changed.html";
  // The page has the check token and the opening cut marker, but it closes with "</script> and
  // lacks the ; the recipe's closing marker needs.
  site_.Serve(address, "<title>t</title>ccc333 <script>var righturl=\"http://a/1.mp3\"</script>");
  const ChildResult result = Cli({"-v", address});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_THAT(result.err, HasSubstr("ccc333: fetch " + address + ": 200, "));
  EXPECT_THAT(result.err, HasSubstr("ccc333: check token \"ccc333\" found at "));
  // 32 is one past the zero-based offset 31 of var righturl=, which follows 16 bytes of
  // <title>t</title>, 7 of "ccc333 " and 8 of <script>. So the trace counts positions from one.
  EXPECT_THAT(result.err, HasSubstr("ccc333: cut \"var righturl=\"\" found at 32, \"\";</script>\" not found after it"));
}

// --- batch lists ----------------------------------------------------------

class CliBatchTest : public CliTest {
 protected:
  // Deletes the batch file the test wrote, if it wrote one.
  void TearDown() override {
    if (!path_.empty()) std::remove(path_.c_str());
  }
  // mkstemp creates a unique empty file, and its descriptor is closed at once. The content is then
  // written through a binary stream, so CRLF endings stay exactly as given. The path is both kept
  // for TearDown and returned.
  std::string WriteBatchFile(const std::string& content) {
    char name[] = "/tmp/tunelark-cli-batch-XXXXXX";
    const int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    if (fd >= 0) close(fd);
    path_ = name;
    std::ofstream(path_, std::ios::binary) << content;
    return path_;
  }

  // Mixes the forms the reader must skip or trim: a # comment line, an empty line, CRLF endings
  // and a line of spaces. Only two addresses are left.
  const std::string batch_ = std::string("# songs to fetch\r\n\r\n") + FixtureSite::Row(kCcc333Row).playPage +
                             "\r\n   \n" + kGbkPage + "\n";
  std::string path_;
};

TEST_F(CliBatchTest, FileAddressesFollowTheCommandLineOnes) {
  // The MixDJ address named on the command line comes out first, then the file's two addresses in
  // file order.
  const ChildResult result = Cli({"-g", FixtureSite::Row(kMixdjRow).playPage, "-a", WriteBatchFile(batch_)});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(Lines(result.out), (std::vector<std::string>{FixtureSite::Row(kMixdjRow).download,
                                                        FixtureSite::Row(kCcc333Row).download, kGbkDownload}));
}

TEST_F(CliBatchTest, DashReadsStandardInput) {
  // "-" reads the list from standard input. With -e and -g, each address gives its title line and
  // then its download line.
  const ChildResult result = Cli({"--batch-file", "-", "-e", "-g"}, batch_);
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(Lines(result.out),
            (std::vector<std::string>{DisplayUtf8(FixtureSite::Row(kCcc333Row).title),
                                      FixtureSite::Row(kCcc333Row).download, kSongNameUtf8, kGbkDownload}));
}

}  // namespace
}  // namespace tunelark
