// The resolver's data face against the fixture site: what a run tells, in
// its order; the one-time notice; the finder as a site of its own and as a
// fallback; a run stopped at a pause.
#include "resolver/address_resolution.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fixture_site.h"
#include "loopback_server.h"
#include "site_rows.h"

namespace tunelark {
namespace {

using testing::FixtureSite;
using testing::ScopedFixtureProxy;

ResolveRequest Request(std::string address, SongSite site, bool trace = false, bool genericFallback = false) {
  ResolveRequest request;
  request.address = std::move(address);
  request.site = site;
  request.trace = trace;
  request.genericFallback = genericFallback;
  return request;
}

ResolveRequest Request(int row, bool trace = false) {
  return Request(FixtureSite::Row(row).playPage, *SongSite::OfRow(row), trace);
}

std::vector<ResolveNote::Kind> Kinds(const Resolution& resolution) {
  std::vector<ResolveNote::Kind> kinds;
  for (const ResolveNote& note : resolution.notes) kinds.push_back(note.kind);
  return kinds;
}

class AddressResolutionTest : public ::testing::Test {
 protected:
  FixtureSite site_;
  ScopedFixtureProxy proxy_{site_};
};

TEST_F(AddressResolutionTest, EveryRowGivesWhatItsFixtureSays) {
  for (int row = 0; row < static_cast<int>(kSiteCount); ++row) {
    const testing::FixtureRow& fixture = FixtureSite::Row(row);
    const Resolution resolution = ResolveAddress(Request(row));
    EXPECT_EQ(resolution.title, fixture.title) << fixture.playPage;
    EXPECT_EQ(resolution.audioAddress, fixture.download) << fixture.playPage;
    EXPECT_EQ(resolution.Found(), fixture.resolves) << fixture.playPage;
    EXPECT_FALSE(resolution.signal) << "the finder did not run";
  }
}

// Without a trace only the notices are told; with one, every fetch, cut and
// check comes in the order the recipe ran them, the notice in its place.
TEST_F(AddressResolutionTest, ATraceTellsEachStepInOrder) {
  const Resolution quiet = ResolveAddress(Request(kMixdjRow));
  EXPECT_EQ(Kinds(quiet), std::vector<ResolveNote::Kind>{ResolveNote::Kind::Notice});
  EXPECT_EQ(quiet.notes[0].line, "") << "no trace line without a trace";

  const Resolution traced = ResolveAddress(Request(kMixdjRow, true));
  ASSERT_GE(traced.notes.size(), 4U);
  EXPECT_EQ(traced.notes.front().kind, ResolveNote::Kind::Trace);
  EXPECT_EQ(traced.notes.front().line.rfind("fetch " + FixtureSite::Row(kMixdjRow).playPage + ": 200, ", 0), 0U)
      << traced.notes.front().line;
  EXPECT_EQ(traced.notes.back().kind, ResolveNote::Kind::Notice);
  EXPECT_EQ(traced.notes.back().line.rfind("notice: ", 0), 0U);
  EXPECT_EQ(traced.notes.back().notice, 0U);
}

TEST_F(AddressResolutionTest, TheOneTimeNoticeIsShownOnlyWhileItIsDue) {
  const Resolution due = ResolveAddress(Request(kMixdjRow));
  ASSERT_EQ(due.notices.size(), 1U);
  EXPECT_EQ(due.onceNotice, 0U);
  ResolveRequest spent = Request(kMixdjRow);
  spent.onceNoticeDue = false;
  const Resolution after = ResolveAddress(spent);
  EXPECT_TRUE(after.notices.empty());
  EXPECT_FALSE(after.onceNotice);
  EXPECT_EQ(after.audioAddress, due.audioAddress);
}

// A fetch that came to nothing says why, as the reason of the resolution,
// and without a trace too.
TEST_F(AddressResolutionTest, AFailedFetchIsTheReason) {
  const ResolveRequest request = Request(kCcc333Row);
  Resolution resolution;
  {
    testing::LoopbackServer refusing([](testing::Connection& c) { c.Abort(); });
    const testing::ScopedEnv proxy("http_proxy", refusing.BaseUrl());
    resolution = ResolveAddress(request);
  }
  EXPECT_FALSE(resolution.Found());
  EXPECT_EQ(resolution.Failure().rfind("cannot fetch the page " + request.address + ": ", 0), 0U) << resolution.Failure();
  ASSERT_FALSE(resolution.notes.empty());
  EXPECT_EQ(resolution.notes.front().kind, ResolveNote::Kind::Message);
  EXPECT_EQ(resolution.notes.front().line, resolution.fetchFailure);
}

// A page that was fetched but holds no song says so. (A test of its own: the
// Windows client keeps the proxy its process first set.)
TEST_F(AddressResolutionTest, APageWithoutASongIsTheReason) {
  site_.Remove(FixtureSite::Row(kCcc333Row).playPage);
  const Resolution missing = ResolveAddress(Request(kCcc333Row));
  EXPECT_EQ(missing.Failure(), "no audio address found in " + FixtureSite::Row(kCcc333Row).playPage);
}

// The finder is a site like the others; as a fallback it reads the page the
// recipe fetched, once, and names its signal.
TEST_F(AddressResolutionTest, TheFinderResolvesAsASiteAndAsAFallback) {
  const std::string page = "http://www.ccc333.com/play/og.html";
  site_.Serve(page, "<html><head><title>t</title><meta property=\"og:audio\" content=\"/s/1.mp3\"></head></html>");
  const Resolution found = ResolveAddress(Request(page, SongSite::Finder(), true));
  EXPECT_EQ(found.audioAddress, "http://www.ccc333.com/s/1.mp3");
  EXPECT_EQ(found.signal, "og:audio");

  const Resolution recipeAlone = ResolveAddress(Request(page, *SongSite::OfRow(kCcc333Row)));
  EXPECT_FALSE(recipeAlone.Found());
  EXPECT_FALSE(recipeAlone.signal);

  site_.ClearRequests();
  const Resolution fallback = ResolveAddress(Request(page, *SongSite::OfRow(kCcc333Row), false, true));
  EXPECT_EQ(fallback.audioAddress, "http://www.ccc333.com/s/1.mp3");
  EXPECT_EQ(fallback.signal, "og:audio");
  EXPECT_EQ(site_.RequestedAddresses(), std::vector<std::string>{page}) << "the page is fetched once";
  ASSERT_FALSE(fallback.notes.empty());
  EXPECT_EQ(fallback.notes.back().line, "ccc333 gave no audio address for " + page + "; trying the generic finder");
}

// A player given a playlist costs one more fetch, which reads the playlist
// to its first song; an HLS playlist is a stream, and the failure says so.
TEST_F(AddressResolutionTest, APlaylistAPlayerWasGivenIsReadToItsFirstSong) {
  const std::string page = "http://www.ccc333.com/play/asx.html";
  site_.Serve(page, "<embed src=\"/pl/1.asx\" type=\"application/x-mplayer2\">");
  site_.Serve("http://www.ccc333.com/pl/1.asx",
              "<ASX version=\"3.0\"><Entry><Ref HREF=\"../s/2.wma\"/></Entry><Entry><Ref href=\"3.wma\"/></Entry></ASX>");
  const Resolution found = ResolveAddress(Request(page, SongSite::Finder()));
  EXPECT_EQ(found.audioAddress, "http://www.ccc333.com/s/2.wma");
  EXPECT_EQ(found.signal, "embed");

  const std::string live = "http://www.ccc333.com/play/live.html";
  site_.Serve(live, "<object classid=\"clsid:6BF52A52-394A-11D3-B153-00C04F79FAA6\"><param name=url value=/hls/live.m3u8>");
  site_.Serve("http://www.ccc333.com/hls/live.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\nseg1.ts\n");
  const Resolution stream = ResolveAddress(Request(live, SongSite::Finder()));
  EXPECT_FALSE(stream.Found());
  EXPECT_EQ(stream.Failure(), "http://www.ccc333.com/hls/live.m3u8 is a live stream (an HLS playlist), not a song");
}

// A run stopped at a recipe's pause ends there, and says so.
TEST_F(AddressResolutionTest, ACancelEndsTheRunAtItsPause) {
  ResolveRequest request = Request(kHi193Row);
  request.cancelled = [] { return true; };
  const Resolution resolution = ResolveAddress(request);
  EXPECT_TRUE(resolution.cancelled);
  EXPECT_FALSE(resolution.Found());
}

}  // namespace
}  // namespace tunelark
