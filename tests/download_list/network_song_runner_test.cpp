// The network runner under the download list: recipes through page fetch
// against loopback hosts, and a paused download resumed with Range into the
// same file, byte for byte.
#include <gtest/gtest.h>

#include <atomic>

#include "download_list/download_list.h"
#include "download_list/network_song_runner.h"
#include "fake_song_runner.h"
#include "fixture_site.h"
#include "fixture_song.h"
#include "loopback_server.h"
#include "scratch_folder.h"
#include "site_rows.h"
#include "text/code_page.h"

namespace tunelark {
namespace {

using testing::Connection;
using testing::Eventually;
using testing::FileNames;
using testing::FixtureSite;
using testing::LoopbackServer;
using testing::ReadBytes;
using testing::ScopedEnv;
using testing::ScopedFixtureProxy;
using testing::ScratchFolder;
using testing::SendResponse;

const std::string kPlayPage = "http://www.ccc333.com/dj/777.htm";
const std::string kAudio = "http://mp3.ccc333.com/2026/777.mp3";

// "<title>", the check token and righturl, as the ccc333 recipe reads them.
std::string PlayPage() {
  return "<html><head><title>Night Drive</title></head><body><a href=\"http://www.ccc333.com/\">ccc333</a>"
         "<script>var righturl=\"" + kAudio + "\";</script></body></html>";
}

// What a resolve down the runner's path gave, as the list keeps it: texts in
// UTF-8, the audio address only when it is one, and why there is none.
struct Resolved {
  std::string title;
  std::string audioAddress;
  std::vector<SongNotice> notices;
  std::string reason;
};

Resolved Resolve(NetworkSongRunner& runner, const std::string& address, SongSite site) {
  SongRequest request;
  request.playPage = address;
  request.site = site;
  request.download = false;
  SongEvents events;
  const SongResult result = runner.Run(request, events);
  Resolved resolved{result.title, result.audioAddress, {}, result.reason};
  for (const ResolveNotice& notice : result.resolution->notices) {
    resolved.notices.push_back({DisplayUtf8(notice.text), notice.title ? DisplayUtf8(*notice.title) : ""});
  }
  return resolved;
}

SongSite Row(int row) { return *SongSite::OfRow(row); }

std::uint64_t RangeStart(const testing::ReceivedRequest& request) {
  const std::optional<std::string> range = request.Header("Range");
  return range && range->starts_with("bytes=") ? std::stoull(range->substr(6)) : 0;
}

// Through the proxy: the play page, and the song, whose first transfer
// stops after a piece and waits (until the download is paused) while a
// request with Range gets the rest.
class SongHost {
 public:
  static constexpr std::size_t kFirstPiece = 64 * 1024;

  explicit SongHost(std::string song) : song_(std::move(song)) {}

  std::string ProxyUrl() const { return server_.BaseUrl(); }
  std::vector<testing::ReceivedRequest> Requests() const { return server_.Requests(); }

 private:
  void Answer(Connection& c) {
    const std::string address = "http://" + c.Request().Host() + c.Request().Path();
    if (address == kPlayPage) {
      SendResponse(c, 200, PlayPage());
      return;
    }
    if (address != kAudio) {
      SendResponse(c, 404, "no such page");
      return;
    }
    const std::uint64_t start = RangeStart(c.Request());
    std::string head = start == 0 ? "HTTP/1.0 200 OK\r\n"
                                  : "HTTP/1.0 206 Partial Content\r\nContent-Range: bytes " + std::to_string(start) +
                                        "-" + std::to_string(song_.size() - 1) + "/" + std::to_string(song_.size()) +
                                        "\r\n";
    head += "Content-Type: audio/mpeg\r\nContent-Length: " + std::to_string(song_.size() - start) + "\r\n\r\n";
    if (!c.Write(head)) return;
    if (start > 0) {
      c.Write(std::string_view(song_).substr(start));
      return;
    }
    if (!c.Write(std::string_view(song_).substr(0, kFirstPiece))) return;
    while (c.SleepFor(std::chrono::milliseconds(20))) {
    }
  }

  std::string song_;
  LoopbackServer server_{[this](Connection& c) { Answer(c); }};
};

TEST(NetworkSongRunnerTest, APausedSongResumesWithRangeIntoTheSameFile) {
  ScratchFolder scratch;
  const std::string song = testing::FixtureSong("mp3", 300 * 1024);
  SongHost host(song);
  const ScopedEnv proxy("http_proxy", host.ProxyUrl());
  NetworkSongRunner runner;
  ListOptions options;
  options.folder = scratch.Path();
  DownloadList list(runner, options);
  const SongId id = list.AddText("【Night Drive】 " + kPlayPage + " 复制链接到浏览器打开").added.at(0);

  ASSERT_TRUE(Eventually([&] { return list.Find(id)->bytes >= SongHost::kFirstPiece; }));
  list.Pause({id});
  const std::filesystem::path part = scratch.Path() / "Night Drive.mp3.part";
  ASSERT_TRUE(Eventually([&] { return host.Requests().size() == 2 && ReadBytes(part).size() == SongHost::kFirstPiece; }));
  EXPECT_EQ(list.Find(id)->state, SongState::Paused);

  list.Start({id});
  ASSERT_TRUE(Eventually([&] { return list.Find(id)->state != SongState::Queued &&
                                      list.Find(id)->state != SongState::Downloading; }));
  const Song done = *list.Find(id);
  ASSERT_EQ(done.state, SongState::Done) << done.reason;
  EXPECT_EQ(done.title, "Night Drive");
  EXPECT_EQ(done.file, scratch.Path() / "Night Drive.mp3");
  EXPECT_EQ(ReadBytes(done.file), song);
  EXPECT_EQ(FileNames(scratch.Path()), std::vector<std::string>{"Night Drive.mp3"});

  // Page, first transfer, and the resume: no second resolve.
  const auto requests = host.Requests();
  ASSERT_EQ(requests.size(), 3U);
  EXPECT_EQ(requests[1].Header("Referer"), kPlayPage);
  EXPECT_EQ(requests[1].HeaderCount("Range"), 0);
  EXPECT_EQ(requests[2].Header("Range"), "bytes=" + std::to_string(SongHost::kFirstPiece) + "-");
  EXPECT_EQ(requests[2].Header("Referer"), kPlayPage);
}

TEST(NetworkSongRunnerTest, ResolvesByTheRecipesAndKeepsTheOneTimeNoticeOnItsSong) {
  FixtureSite site;
  const ScopedFixtureProxy proxy(site);
  NetworkSongRunner runner;
  const testing::FixtureRow& mixdj = FixtureSite::Row(kMixdjRow);
  const Resolved first = Resolve(runner, mixdj.playPage, Row(kMixdjRow));
  EXPECT_EQ(first.audioAddress, mixdj.download);
  ASSERT_EQ(first.notices.size(), 1U);
  EXPECT_EQ(first.notices[0].text, "直接复制到迅雷下载文件名修改为xxx.mp3即可");
  EXPECT_EQ(first.notices[0].title, "只提示一次");
  EXPECT_TRUE(Resolve(runner, mixdj.playPage, Row(kMixdjRow)).notices.empty());

  const testing::FixtureRow& ccc333 = FixtureSite::Row(kCcc333Row);
  const Resolved gbk = Resolve(runner, ccc333.playPage, Row(kCcc333Row));
  EXPECT_EQ(gbk.title, "极限 DJ 嗨曲");  // GBK on the page, UTF-8 on the song
  EXPECT_EQ(gbk.audioAddress, ccc333.download);
}

TEST(NetworkSongRunnerTest, AResolveThatFetchedNothingSaysWhy) {
  LoopbackServer refusing([](Connection& c) { c.Abort(); });
  const ScopedEnv proxy("http_proxy", refusing.BaseUrl());
  NetworkSongRunner runner;
  const Resolved result = Resolve(runner, kPlayPage, Row(kCcc333Row));
  EXPECT_EQ(result.audioAddress, "");
  EXPECT_NE(result.reason.find("cannot fetch the page " + kPlayPage + ": "), std::string::npos) << result.reason;
}

// A page of no known site goes to the generic finder: an
// og:audio page gives its address and title; an address that is audio
// itself is read no further than its first bytes; a page without audio
// says so.
TEST(NetworkSongRunnerTest, APageOfNoKnownSiteIsResolvedByTheFinder) {
  const std::string song = "ID3" + std::string(2 * 1024 * 1024, 'a');
  LoopbackServer host([&](Connection& c) {
    const std::string path = c.Request().Path();
    if (path == "/song/7.html") {
      SendResponse(c, 200,
                   "<html><head><title>Page</title><meta property=\"og:title\" content=\"Night Drive\">"
                   "<meta property=\"og:audio\" content=\"/media/7.mp3\"></head></html>");
    } else if (path == "/media/7.mp3") {
      SendResponse(c, 200, song, {{"Content-Type", "audio/mpeg"}});
    } else {
      SendResponse(c, 200, "<html><body>no audio here</body></html>");
    }
  });
  NetworkSongRunner runner;
  const Resolved page = Resolve(runner, host.BaseUrl() + "/song/7.html", SongSite::Finder());
  EXPECT_EQ(page.audioAddress, host.BaseUrl() + "/media/7.mp3");
  EXPECT_EQ(page.title, "Night Drive");
  const Resolved audio = Resolve(runner, host.BaseUrl() + "/media/7.mp3", SongSite::Finder());
  EXPECT_EQ(audio.audioAddress, host.BaseUrl() + "/media/7.mp3");
  const Resolved none = Resolve(runner, host.BaseUrl() + "/plain.html", SongSite::Finder());
  EXPECT_EQ(none.audioAddress, "");
  EXPECT_EQ(none.reason, "no audio address found in " + host.BaseUrl() + "/plain.html");
}

}  // namespace
}  // namespace tunelark
