// tunelark-cli with the generic finder: pages of hosts that name no site,
// --site generic, and --generic-fallback over the thirteen sites, as a child
// process against the loopback fixture through http_proxy.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "child_process.h"
#include "document_pages.h"
#include "fixture_site.h"
#include "fixture_song.h"
#include "site_rows.h"

#ifndef TUNELARK_CLI_PATH
#error "TUNELARK_CLI_PATH must name the built tunelark-cli"
#endif

namespace tunelark {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::ChildResult;
using testing::FixtureRow;
using testing::FixtureSite;

constexpr const char* kPage = "http://music.example.com/play/7.html";
constexpr const char* kAudio = "http://cdn.example.com/songs/7.mp3";
// 夜色 in GBK, and in UTF-8.
constexpr const char* kNightGbk = "\xD2\xB9\xC9\xAB";
constexpr const char* kNightUtf8 = "\xE5\xA4\x9C\xE8\x89\xB2";

// Builds a page that declares charset gbk, carries the GBK title in <title> and names its audio
// only through an og:audio meta, so the finder's og:audio signal is the one that succeeds and the
// title must be converted to UTF-8.
std::string OgAudioPage(std::string_view audio) {
  return "<html><head><meta charset=\"gbk\"><title>" + std::string(kNightGbk) +
         "</title><meta property=\"og:audio\" content=\"" + std::string(audio) + "\"></head><body></body></html>";
}

// Splits text on '\n' and drops the newlines: "a\nb\n" gives {"a","b"} because start reaches the
// size and the loop ends without an empty last entry, "a\n\nb" gives {"a","","b"}, and empty text
// gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    // When no newline is left, end is npos, so end - start is a huge count that substr clamps to
    // the rest of the text, and the break below then ends the loop.
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// Each test gets a fresh FixtureSite, and Cli runs the built binary as a child process whose only
// proxy variable points at that site, so every fetch reaches the loopback fixture and lands in its
// request log.
class CliGenericTest : public ::testing::Test {
 protected:
  // kPage is served before every test, and tests serve further pages on top of it.
  void SetUp() override { site_.Serve(kPage, OgAudioPage(kAudio)); }

  // A timeout is only a non-fatal expectation here, so the result still returns and the caller's
  // own checks run and report what the child printed.
  ChildResult Cli(const std::vector<std::string>& arguments) {
    ChildResult result =
        testing::RunChild(TUNELARK_CLI_PATH, arguments,
                          testing::EnvironmentWithoutProxies({"http_proxy=" + site_.ProxyUrl()}), {},
                          std::chrono::seconds(60));
    EXPECT_FALSE(result.timedOut);
    return result;
  }

  FixtureSite site_;
};

// One JSON line with site "generic", the signal that hit, the title converted from GBK, and
// http_headers holding the page as Referer with a fixed User-Agent.
TEST_F(CliGenericTest, AHostOfNoSiteGoesToTheFinder) {
  const ChildResult result = Cli({"-j", kPage});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, std::string(R"({"address":")") + kPage + R"(","site":"generic","signal":"og:audio","title":")" +
                            kNightUtf8 + R"(","download":")" + kAudio + R"(","ok":true,"notices":[],)" +
                            R"("http_headers":{"Referer":")" + kPage +
                            R"json(","User-Agent":"Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)"}})json" + "\n");
  // Resolving reads the page alone: the audio address is named but never fetched.
  EXPECT_THAT(site_.RequestedAddresses(), ElementsAre(kPage));
}

// The og:image and the script src are not taken as audio, so -g fails with exit 1 and a message;
// -j still reports a record with ok false, a null signal and the page's title.
TEST_F(CliGenericTest, APageWithoutAudioFailsWithoutAGuess) {
  const std::string page = "http://music.example.com/play/cover-only.html";
  site_.Serve(page, R"(<title>x</title><meta property="og:image" content="/c.jpg"><script src="/p.js"></script>)");
  const ChildResult plain = Cli({"-g", page});
  EXPECT_EQ(plain.exitStatus, 1);
  // -g prints one line per address, so a failed lookup still prints an empty line.
  EXPECT_EQ(plain.out, "\n");
  EXPECT_EQ(plain.err, "tunelark-cli: no audio address found in " + page + "\n");

  // Only the record of this second run is checked, not its exit status.
  const auto record = nlohmann::json::parse(Cli({"-j", page}).out);
  EXPECT_EQ(record["site"], "generic");
  EXPECT_EQ(record["signal"], nullptr);
  EXPECT_EQ(record["title"], "x");
  EXPECT_EQ(record["ok"], false);
}

// A known site's page read by the finder alone: ccc333's player script
// holds the address under "righturl".
TEST_F(CliGenericTest, SiteGenericForcesTheFinderOnAKnownSite) {
  // The row's playPage is a ccc333 page and download the address the finder must read from its
  // player script.
  const FixtureRow& ccc333 = FixtureSite::Row(kCcc333Row);
  const ChildResult result = Cli({"-j", "--site", "generic", ccc333.playPage});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  const auto record = nlohmann::json::parse(result.out);
  EXPECT_EQ(record["site"], "generic");
  EXPECT_EQ(record["signal"], "script");
  EXPECT_EQ(record["download"], ccc333.download);
  // Forcing the finder fetches only the play page, as the recipe would.
  EXPECT_THAT(site_.RequestedAddresses(), ElementsAre(ccc333.playPage));
}

// With -v the finder traces its fetch and then each signal in a fixed order until one finds:
// og:audio is passed over for its javascript: value, and the link signal resolves /s/8.mp3 against
// the page's host.
TEST_F(CliGenericTest, VerboseTracesEachSignalTried) {
  const std::string page = "http://music.example.com/play/link.html";
  site_.Serve(page, R"html(<meta property="og:audio" content="javascript:play()"><a href="/s/8.mp3">8</a>)html");
  const ChildResult result = Cli({"-v", "-g", page});
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.out, "http://music.example.com/s/8.mp3\n");
  std::vector<std::string> lines = Lines(result.err);
  // Eleven lines: the fetch line plus ten signal lines, content-type through link.
  ASSERT_EQ(lines.size(), 11U) << result.err;
  // Only the fetch line's start is pinned, so it is matched by prefix and then removed.
  EXPECT_THAT(lines[0], ::testing::StartsWith("generic: fetch " + page + ": 200, "));
  lines.erase(lines.begin());
  EXPECT_THAT(lines,
              ElementsAre("generic: signal content-type: passed over, no Content-Type, and the first bytes open no "
                          "audio file",
                          "generic: signal og:audio: passed over, 1 og:audio meta, none an http or https address "
                          "(first \"javascript:play()\")",
                          "generic: signal twitter:player:stream: passed over, no twitter:player:stream meta",
                          "generic: signal json-ld: passed over, no JSON-LD script",
                          "generic: signal audio: passed over, no <audio> element",
                          "generic: signal object: passed over, no <param> named URL, FileName or src",
                          "generic: signal embed: passed over, no <embed src> or <bgsound src>",
                          "generic: signal flashvars: passed over, no flashvars",
                          "generic: signal script: passed over, no quoted value of file, url, src, mp3, m4a or audio",
                          "generic: signal link: found http://music.example.com/s/8.mp3"));
}

// A trace line that quotes the page cannot drive the terminal or split.
TEST_F(CliGenericTest, TraceQuotesThePageAsOneSafeLine) {
  const std::string page = "http://music.example.com/play/hostile.html";
  // The og:audio value holds an escape byte and a newline; the trace must show each as a space,
  // giving "javascript: [2J x", and no signal finds audio, so the exit is 1.
  site_.Serve(page, "<meta property=\"og:audio\" content=\"javascript:\x1B[2J\nx\">");
  const ChildResult result = Cli({"-v", "-g", page});
  EXPECT_EQ(result.exitStatus, 1);
  // No escape byte may reach standard error anywhere, not just in the quoted line.
  EXPECT_EQ(result.err.find('\x1B'), std::string::npos);
  EXPECT_THAT(result.err, HasSubstr("generic: signal og:audio: passed over, 1 og:audio meta, none an http or https "
                                    "address (first \"javascript: [2J x\")\n"));
}

// An address that is audio itself: its first bytes tell.
TEST_F(CliGenericTest, AnAudioAddressIsItsOwnDownload) {
  // The body opens with an ID3 header and the address names no page, so the content-type signal
  // takes the address itself; -e prints the title, taken from the percent-decoded file name
  // without extension, then the address.
  const std::string song = "http://music.example.com/files/%E5%A4%9C%E8%89%B2.mp3";
  site_.Serve(song, std::string("ID3\x04\0\0\0\0\0\0", 10) + std::string(4096, '\0'));
  const ChildResult result = Cli({"-e", "-g", song});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.out, std::string(kNightUtf8) + "\n" + song + "\n");
}

// Downloads and the aria2 input name the song from its title and send the
// page as Referer, as for any site; %(site)s is "generic".
TEST_F(CliGenericTest, DownloadAndAria2WorkAsForAnySite) {
  // --aria2 prints the address and then indented referer and out lines; the template's site field
  // becomes "generic" and ext becomes mp3 from the audio address.
  const ChildResult aria2 = Cli({"--aria2", "-o", "%(site)s %(title)s.%(ext)s", kPage});
  EXPECT_EQ(aria2.out, std::string(kAudio) + "\n  referer=" + kPage + "\n  out=generic " + kNightUtf8 + ".mp3\n");

  // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array.
  char folderTemplate[] = "/tmp/tunelark-generic-XXXXXX";
  ASSERT_NE(mkdtemp(folderTemplate), nullptr);
  const std::string folder = folderTemplate;
  const std::string song = std::string("ID3\x04", 4) + std::string(2000, 's');
  site_.Serve(kAudio, song);
  // The log is cleared so that it holds exactly this download's two fetches: the page, then the
  // audio.
  site_.ClearRequests();
  const ChildResult download = Cli({"-d", "-P", folder, "--no-progress", "-g", kPage});
  EXPECT_EQ(download.exitStatus, 0) << download.err;
  std::ifstream file(folder + "/" + kNightUtf8 + ".mp3", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), song);
  const auto requests = site_.Requests();
  ASSERT_EQ(requests.size(), 2U);
  // The audio fetch carries the play page as Referer.
  EXPECT_EQ(requests[1].Header("Referer"), kPage);
  std::filesystem::remove_all(folder);
}

// --- --generic-fallback ----------------------------------------------------

// A ccc333 page whose player changed: the recipe's markers are gone, but
// the page marks its audio for the finder.
TEST_F(CliGenericTest, FallbackGivesAFailedRecipeThePageItFetched) {
  // The host picks the ccc333 recipe, whose markers are absent; without the option the record has
  // no signal key, since the finder never ran.
  const std::string page = "http://www.ccc333.com/play/changed.html";
  site_.Serve(page, "<title>ccc333</title><audio src=\"/new/9.m4a\"></audio>");
  const ChildResult without = Cli({"-j", page});
  EXPECT_EQ(without.exitStatus, 1);
  EXPECT_EQ(nlohmann::json::parse(without.out).contains("signal"), false);

  site_.ClearRequests();
  // With the option a notice goes to standard error, the record keeps site ccc333, and the
  // finder's audio signal resolves the relative src against the page's host.
  const ChildResult with = Cli({"-j", "--generic-fallback", page});
  EXPECT_EQ(with.exitStatus, 0) << with.err;
  EXPECT_EQ(with.err, "tunelark-cli: ccc333 gave no audio address for " + page + "; trying the generic finder\n");
  const auto record = nlohmann::json::parse(with.out);
  EXPECT_EQ(record["site"], "ccc333");
  EXPECT_EQ(record["signal"], "audio");
  EXPECT_EQ(record["download"], "http://www.ccc333.com/new/9.m4a");
  EXPECT_EQ(record["title"], "ccc333");
  // The page the recipe fetched is the page the finder reads.
  EXPECT_THAT(site_.RequestedAddresses(), ElementsAre(page));
}

// Every row's fixture page gives the same record with the option as
// without it, says the same on standard error and fetches the same
// addresses: the live sites' recipes all find their audio, and the retired
// row fetches no page, so the finder has none to read.
TEST_F(CliGenericTest, EveryRowIsUnchangedWithTheFallback) {
  // One play page per fixture row, all in a single run, so both runs print one line per row in row
  // order.
  std::vector<std::string> arguments{"-j", "-N", "1"};
  for (int row = 0; row < static_cast<int>(FixtureSite::kRowCount); ++row) {
    arguments.push_back(FixtureSite::Row(row).playPage);
  }
  const ChildResult without = Cli(arguments);
  // Saved before clearing, since ClearRequests empties the log the second run is compared against.
  const std::vector<std::string> requestsWithout = site_.RequestedAddresses();
  site_.ClearRequests();
  arguments.push_back("--generic-fallback");
  const ChildResult with = Cli(arguments);

  // Exit 1 comes from the retired row alone; every other row resolves.
  EXPECT_EQ(without.exitStatus, 1) << "the retired row resolves nothing";
  EXPECT_EQ(with.exitStatus, without.exitStatus);
  const std::vector<std::string> linesWithout = Lines(without.out);
  const std::vector<std::string> linesWith = Lines(with.out);
  ASSERT_EQ(linesWith.size(), FixtureSite::kRowCount);
  ASSERT_EQ(linesWithout.size(), FixtureSite::kRowCount);
  for (std::size_t row = 0; row < FixtureSite::kRowCount; ++row) {
    // A failing row is labelled with the SiteTable key at the same index.
    EXPECT_EQ(linesWith[row], linesWithout[row]) << SiteTable[row].key;
  }
  EXPECT_EQ(with.err, without.err);
  EXPECT_EQ(site_.RequestedAddresses(), requestsWithout);
}

TEST_F(CliGenericTest, AnAddressThatIsNoWebAddressIsStillAUsageError) {
  // Neither an ftp address nor one without a scheme names a site, so each is a usage error with
  // exit 2 and no fetch at all.
  for (const std::string address : {"ftp://music.example.com/7.mp3", "music.example.com/play/7.html"}) {
    const ChildResult result = Cli({address});
    EXPECT_EQ(result.exitStatus, 2) << address;
    EXPECT_THAT(result.err, HasSubstr("cannot tell the site of '" + address + "': it is no http or https address"));
    EXPECT_THAT(site_.RequestedAddresses(), IsEmpty());
  }
}


// --- --all-songs ------------------------------------------------------------

// A ccc333 ranking: its links to the site's song pages are resolved by the
// recipe, the navigation links that give no song dropped without a word,
// and -I picks by place among all the page's songs.
TEST_F(CliGenericTest, AllSongsOfASiteRankingInPageOrder) {
  // A five-song ranking; "1,-2:" keeps place 1 and the range from the second-last to the end, so
  // places 1, 4 and 5, which are ids 100000, 100003 and 100004.
  const std::string ranking = testing::ServeRankingPage(site_, 5, "ID3");
  const ChildResult result = Cli({"--all-songs", "-N", "3", "-I", "1,-2:", "-j", ranking});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const std::vector<std::string> lines = Lines(result.out);
  ASSERT_EQ(lines.size(), 3U) << result.out;
  const std::vector<std::string> ids = {"100000", "100003", "100004"};
  const std::vector<int> places = {1, 4, 5};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto record = nlohmann::json::parse(lines[i]);
    EXPECT_EQ(record["address"], "http://www.ccc333.com/dj/" + ids[i] + ".htm");
    EXPECT_EQ(record["title"], "Song " + ids[i]);
    EXPECT_EQ(record["download"], "http://mp3.ccc333.com/list/" + ids[i] + ".mp3");
    // playlist_index is the place among all five songs and playlist_count the page's total, not
    // the three picked.
    EXPECT_EQ(record["playlist_index"], places[i]);
    EXPECT_EQ(record["playlist_count"], 5);
  }
}

// The audio element and both links are read in page order; the second mention of 1.mp3 is dropped,
// so each address prints once, in first-seen order.
TEST_F(CliGenericTest, AllSongsOfAPageOfNoSiteAndWhatFails) {
  site_.Serve("http://music.example.com/list.html",
              R"(<audio src="/a/1.mp3"></audio><a href="/a/2.wma">2</a><a href="/a/1.mp3">1</a>)");
  const ChildResult list = Cli({"--all-songs", "-g", "http://music.example.com/list.html"});
  EXPECT_EQ(list.exitStatus, 0) << list.err;
  EXPECT_EQ(list.out, "http://music.example.com/a/1.mp3\nhttp://music.example.com/a/2.wma\n");

  // A page with nothing to list is an error with exit 1 and nothing on standard output.
  site_.Serve("http://music.example.com/empty.html", "<p>nothing</p>");
  const ChildResult empty = Cli({"--all-songs", "http://music.example.com/empty.html"});
  EXPECT_EQ(empty.exitStatus, 1);
  EXPECT_EQ(empty.out, "");
  EXPECT_EQ(empty.err, "tunelark-cli: no songs found in http://music.example.com/empty.html\n");

  // "0", a range with a non-number and a bare comma are each rejected as usage errors before any
  // song is resolved.
  for (const std::string spec : {"0", "1-x", ","}) {
    const ChildResult bad = Cli({"--all-songs", "-I", spec, kPage});
    EXPECT_EQ(bad.exitStatus, 2) << spec;
    EXPECT_THAT(bad.err, HasSubstr("bad playlist items '" + spec + "'"));
  }
  EXPECT_EQ(Cli({"-I", "1", kPage}).exitStatus, 2);  // -I without --all-songs
}

// Run again with the archive, a ranking fetches only the songs new to it.
TEST_F(CliGenericTest, AllSongsWithTheArchiveFetchesOnlyTheNew) {
  // The first run downloads two songs and records them in the archive; the second serves three, so
  // only the third, id 100002, is new.
  char folderTemplate[] = "/tmp/tunelark-all-songs-XXXXXX";
  ASSERT_NE(mkdtemp(folderTemplate), nullptr);
  const std::string folder = folderTemplate;
  const std::string song = testing::FixtureSong("mp3", testing::kFixtureSongBytes);
  const std::string archive = folder + "/done.txt";
  const std::vector<std::string> arguments = {"--all-songs", "-d", "--no-progress", "-P", folder,
                                              "--download-archive", archive, "-g"};
  std::vector<std::string> first = arguments;
  // ServeRankingPage returns the ranking's address, with songs numbered from 100000 in page order.
  first.push_back(testing::ServeRankingPage(site_, 2, song));
  ASSERT_EQ(Cli(first).exitStatus, 0);
  std::vector<std::string> again = arguments;
  again.push_back(testing::ServeRankingPage(site_, 3, song));
  site_.ClearRequests();
  const ChildResult result = Cli(again);
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  std::size_t songFetches = 0;
  for (const std::string& address : site_.RequestedAddresses()) {
    // Only fetches from the song host are counted, since the ranking and song pages are logged
    // too.
    if (address.starts_with("http://mp3.ccc333.com/")) {
      ++songFetches;
      EXPECT_EQ(address, "http://mp3.ccc333.com/list/100002.mp3");
    }
  }
  EXPECT_EQ(songFetches, 1U);
  // The file is named from the song's title, "Song 100002", with the extension mp3.
  EXPECT_TRUE(std::filesystem::exists(folder + "/Song 100002.mp3"));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tunelark
