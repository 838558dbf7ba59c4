// The song's path against the fixture site: what it tells as it goes, and
// each way it can end; the finishing cases on songs ffmpeg makes at test
// time (skipped without the ffmpeg program).
#include "song/song_path.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixture_site.h"
#include "made_audio.h"
#include "scratch_folder.h"
#include "site_rows.h"
#include "song/download_archive.h"

namespace tunelark {
namespace {

namespace fs = std::filesystem;
using testing::FileNames;
using testing::FixtureSite;
using testing::ScopedFixtureProxy;
using testing::ScratchFolder;

// Each call as a word, so that a test can read their order.
class RecordedEvents final : public SongEvents {
 public:
  void Resolving() override { calls.push_back("resolving"); }
  void Resolved(const Resolution&) override { calls.push_back("resolved"); }
  void Downloading(const DownloadProgress& progress) override {
    if (calls.empty() || calls.back() != "downloading") calls.push_back("downloading");
    if (cancelAtFirstByte && progress.bytes > 0) cancelled = true;
  }
  void DownloadEnded(const fs::path&) override { calls.push_back("download ended"); }
  void Downloaded(const fs::path& file) override {
    calls.push_back("downloaded");
    downloaded = file;
  }
  void Finishing(double share) override {
    if (calls.empty() || calls.back() != "finishing") calls.push_back("finishing");
    if (cancelWhileFinishing && share > 0) cancelled = true;
  }
  bool Cancelled() override { return cancelled; }

  std::vector<std::string> calls;
  fs::path downloaded;
  bool cancelAtFirstByte = false;
  bool cancelWhileFinishing = false;
  std::atomic<bool> cancelled = false;
};

class SongPathTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(scratch_.Path()); }

  SongRequest Request() const {
    SongRequest request;
    request.playPage = ccc333_.playPage;
    request.site = *SongSite::OfRow(kCcc333Row);
    request.folder = scratch_.Path();
    return request;
  }

  FixtureSite site_;
  ScopedFixtureProxy proxy_{site_};
  ScratchFolder scratch_;
  const testing::FixtureRow& ccc333_ = FixtureSite::Row(kCcc333Row);
  RecordedEvents events_;
};

TEST_F(SongPathTest, ResolvesDownloadsAndNamesTheSong) {
  const SongResult result = RunSong(Request(), events_);
  ASSERT_EQ(result.outcome, SongOutcome::Saved) << result.reason;
  EXPECT_EQ(result.title, "极限 DJ 嗨曲");
  EXPECT_EQ(result.audioAddress, ccc333_.download);
  EXPECT_EQ(result.file, scratch_.Path() / "极限 DJ 嗨曲.mp3");
  EXPECT_EQ(FileNames(scratch_.Path()), std::vector<std::string>{"极限 DJ 嗨曲.mp3"});
  EXPECT_EQ(events_.calls, (std::vector<std::string>{"resolving", "resolved", "downloading", "download ended"}));
  ASSERT_TRUE(result.resolution);
  EXPECT_EQ(result.resolution->title, ccc333_.title) << "the resolution keeps the page's own bytes";
}

TEST_F(SongPathTest, ResolveOnlyFetchesNoSong) {
  SongRequest request = Request();
  request.download = false;
  const SongResult result = RunSong(request, events_);
  EXPECT_EQ(result.outcome, SongOutcome::Resolved);
  EXPECT_EQ(site_.RequestedAddresses(), std::vector<std::string>{ccc333_.playPage});
  EXPECT_TRUE(FileNames(scratch_.Path()).empty());
}

TEST_F(SongPathTest, ASongResolvedBeforeGoesStraightToItsDownload) {
  SongRequest request = Request();
  request.resolved = ResolvedSongAddress{"夜色", ccc333_.download};
  const SongResult result = RunSong(request, events_);
  ASSERT_EQ(result.outcome, SongOutcome::Saved) << result.reason;
  EXPECT_FALSE(result.resolution);
  EXPECT_EQ(site_.RequestedAddresses(), std::vector<std::string>{ccc333_.download});
  EXPECT_EQ(result.file, scratch_.Path() / "夜色.mp3");
}

TEST_F(SongPathTest, AnAddressWithoutAudioFailsWithTheResolvesReason) {
  site_.Remove(ccc333_.playPage);
  const SongResult result = RunSong(Request(), events_);
  EXPECT_EQ(result.outcome, SongOutcome::Failed);
  EXPECT_EQ(result.reason, "no audio address found in " + ccc333_.playPage);
  EXPECT_TRUE(FileNames(scratch_.Path()).empty());
}

// The archive skips what it lists, adds what was saved, and lets the list's
// "download again" through.
TEST_F(SongPathTest, TheArchiveSkipsWhatItListsUnlessAskedAgain) {
  DownloadArchive archive;
  ASSERT_FALSE(archive.Load(scratch_.Path() / "archive.txt"));
  SongRequest request = Request();
  request.archive = &archive;
  ASSERT_EQ(RunSong(request, events_).outcome, SongOutcome::Saved);
  EXPECT_TRUE(archive.Contains("ccc333", ccc333_.download));

  const SongResult again = RunSong(request, events_);
  EXPECT_EQ(again.outcome, SongOutcome::Archived);
  EXPECT_EQ(again.file, scratch_.Path() / "极限 DJ 嗨曲.mp3");

  request.fetchArchived = true;
  request.overwrite = true;
  site_.ClearRequests();
  EXPECT_EQ(RunSong(request, events_).outcome, SongOutcome::Saved);
  EXPECT_EQ(site_.RequestedAddresses().back(), ccc333_.download);
}

TEST_F(SongPathTest, AFileOfThatNameIsKept) {
  std::ofstream(scratch_.Path() / "极限 DJ 嗨曲.mp3") << "mine";
  const SongResult result = RunSong(Request(), events_);
  EXPECT_EQ(result.outcome, SongOutcome::Kept);
  EXPECT_EQ(result.file, scratch_.Path() / "极限 DJ 嗨曲.mp3");
  EXPECT_EQ(testing::ReadBytes(result.file), "mine");
}

TEST_F(SongPathTest, ACancelKeepsTheUnfinishedFile) {
  site_.Trickle(ccc333_.download);
  events_.cancelAtFirstByte = true;
  const SongResult result = RunSong(Request(), events_);
  EXPECT_EQ(result.outcome, SongOutcome::Cancelled);
  EXPECT_EQ(FileNames(scratch_.Path()), std::vector<std::string>{"极限 DJ 嗨曲.mp3.part"});
}

class SongPathFinishTest : public SongPathTest {
 protected:
  void SetUp() override {
    SongPathTest::SetUp();
    if (!testing::HaveFfmpeg()) GTEST_SKIP() << "the ffmpeg and ffprobe programs are missing (apt-get install ffmpeg)";
    const fs::path made = scratch_.Path() / "made.wma";
    if (auto failure = testing::RunFfmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=4", "-c:a", "wmav2",
                                           made.string()})) {
      FAIL() << *failure;
    }
    site_.Serve(wma_, testing::ReadBytes(made));
    fs::remove(made);
  }

  SongRequest Converting() const {
    SongRequest request = Request();
    request.resolved = ResolvedSongAddress{"夜色", wma_};
    request.finish.extract = true;
    return request;
  }

  const std::string wma_ = "http://mp3.ccc333.com/2026/7.wma";
};

// The WMA becomes an MP3 under the song's name; the download is told before
// it is converted, so that a list could go on from it, and goes once the
// MP3 is there.
TEST_F(SongPathFinishTest, AConvertedSongTakesItsNameAndTheDownloadGoes) {
  const SongResult result = RunSong(Converting(), events_);
  ASSERT_EQ(result.outcome, SongOutcome::Saved) << result.reason;
  EXPECT_EQ(result.file, scratch_.Path() / "夜色.mp3");
  EXPECT_EQ(events_.downloaded, scratch_.Path() / "夜色.wma");
  EXPECT_EQ(FileNames(scratch_.Path()), std::vector<std::string>{"夜色.mp3"});
  ASSERT_TRUE(result.audio);
  EXPECT_EQ(result.audio->format, "mp3");
  EXPECT_NEAR(result.audio->duration, 4.0, 0.1);
}

// Stopped while converting: nothing half-written, and the whole download
// named as the one to go on from.
TEST_F(SongPathFinishTest, AConversionStoppedLeavesTheDownloadToGoOnFrom) {
  SongRequest request = Converting();
  request.finish.normalize = true;  // measured first, so the conversion waits for the download
  events_.cancelWhileFinishing = true;
  const SongResult stopped = RunSong(request, events_);
  EXPECT_EQ(stopped.outcome, SongOutcome::Cancelled);
  EXPECT_EQ(stopped.downloaded, scratch_.Path() / "夜色.wma");
  EXPECT_EQ(FileNames(scratch_.Path()), std::vector<std::string>{"夜色.wma"});

  RecordedEvents resumed;
  request.downloaded = stopped.downloaded;
  site_.ClearRequests();
  const SongResult done = RunSong(request, resumed);
  ASSERT_EQ(done.outcome, SongOutcome::Saved) << done.reason;
  EXPECT_TRUE(site_.RequestedAddresses().empty()) << "the download is not fetched again";
  EXPECT_EQ(FileNames(scratch_.Path()), std::vector<std::string>{"夜色.mp3"});
}

TEST_F(SongPathFinishTest, ASongThatDoesNotPlayIsKeptAsItCame) {
  site_.Serve(wma_, "<html><body>gone</body></html>" + std::string(4096, ' '));
  SongRequest request = Converting();
  const SongResult result = RunSong(request, events_);
  EXPECT_EQ(result.outcome, SongOutcome::Failed) << "a web page is no song at all";
  EXPECT_EQ(result.reason, "the server sent a web page, not audio");

  // The ASF header's mark over noise.
  site_.Serve(wma_, std::string("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16) +
                        std::string(8192, 'x'));
  const SongResult noise = RunSong(request, events_);
  EXPECT_EQ(noise.outcome, SongOutcome::Unfinished);
  EXPECT_EQ(noise.reason.rfind("the file is not playable audio: ", 0), 0U) << noise.reason;
  EXPECT_EQ(FileNames(scratch_.Path()), std::vector<std::string>{"夜色.wma"});
}

}  // namespace
}  // namespace tunelark
