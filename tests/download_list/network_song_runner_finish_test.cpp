// The network runner finishing downloaded songs, by the song's path through
// the audio module, on real audio that ffmpeg makes at test time: the converted file
// takes the name, the download goes; a file that does not play, or a
// cancel, leaves the download as it was and nothing half-written. The
// cases skip when the ffmpeg program is missing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "download_list/network_song_runner.h"
#include "download_list/song_format.h"
#include "made_audio.h"
#include "scratch_folder.h"

namespace tunelark {
namespace {

namespace fs = std::filesystem;
using testing::FileNames;
using testing::ScratchFolder;

// Three seconds of a stereo tone.
constexpr char kTone[] = "sine=frequency=440:sample_rate=44100:duration=3,aformat=channel_layouts=stereo";

class NetworkFinishTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::HaveFfmpeg()) GTEST_SKIP() << "the ffmpeg and ffprobe programs are missing (apt-get install ffmpeg)";
    fs::create_directories(scratch_.Path());
    request_.folder = scratch_.Path();
    request_.resolved = ResolvedSongAddress{"夜色", "http://mp3.ccc333.com/2026/1.wma"};
    request_.site = *SongSite::OfKey("ccc333");
    request_.nameTemplate = "%(title)s.%(ext)s";
  }

  // A song made by ffmpeg with `options`, under `name` in the folder.
  fs::path Made(const std::string& name, const std::vector<std::string>& options) {
    std::vector<std::string> arguments{"-f", "lavfi", "-i", kTone};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back((scratch_.Path() / name).string());
    if (auto failure = testing::RunFfmpeg(arguments)) ADD_FAILURE() << *failure;
    return scratch_.Path() / name;
  }

  // Tells the test each share of the finishing, and stops the song when the
  // test says so.
  class Events final : public SongEvents {
   public:
    explicit Events(const std::function<void(double)>& progress, const std::atomic<bool>& cancel)
        : progress_(progress), cancel_(cancel) {}
    void Finishing(double share) override { progress_(share); }
    bool Cancelled() override { return cancel_; }

   private:
    const std::function<void(double)>& progress_;
    const std::atomic<bool>& cancel_;
  };

  // The downloaded `file` finished by the song's path as the list asks.
  SongResult Finish(const fs::path& file, SongAudioChoice finish, const std::function<void(double)>& progress = {}) {
    request_.finish = AudioRequestOf(finish);
    request_.downloaded = file;
    const std::function<void(double)> told = progress ? progress : [this](double share) { shares_.push_back(share); };
    Events events(told, cancel_);
    return runner_.Run(request_, events);
  }

  ScratchFolder scratch_;
  NetworkSongRunner runner_;
  SongRequest request_;
  std::atomic<bool> cancel_{false};
  std::vector<double> shares_;
};

TEST_F(NetworkFinishTest, AWmaSongBecomesAnMp3UnderItsNameAndTheDownloadGoes) {
  const fs::path wma = Made("夜色.wma", {"-c:a", "wmav2", "-b:a", "128k"});
  const SongResult result = Finish(wma, {SongFormat::Mp3, true});
  ASSERT_EQ(result.outcome, SongOutcome::Saved) << result.reason;
  EXPECT_EQ(result.file, scratch_.Path() / "夜色.mp3");
  EXPECT_EQ(FileNames(scratch_.Path()), std::vector<std::string>{"夜色.mp3"});
  EXPECT_EQ(testing::Probe(result.file)["streams"][0]["codec_name"], "mp3");
  ASSERT_FALSE(shares_.empty());
  EXPECT_GE(shares_.front(), 0.0);
  EXPECT_LE(shares_.back(), 1.0);
  EXPECT_GT(shares_.back(), 0.5) << "the share grows to the end, measuring pass included";
}

// A name chosen in the save dialog keeps its stem and takes the format's
// extension, whatever extension the download had.
TEST_F(NetworkFinishTest, AChosenNameTakesTheFormatsExtension) {
  request_.chosenName = "mine.wma";
  const fs::path mp4 = Made("mine.wma", {"-c:a", "aac", "-b:a", "128k", "-f", "mp4"});
  const SongResult result = Finish(mp4, {SongFormat::M4a, false});
  ASSERT_EQ(result.outcome, SongOutcome::Saved) << result.reason;
  EXPECT_EQ(result.file, scratch_.Path() / "mine.m4a");
  EXPECT_EQ(FileNames(scratch_.Path()), std::vector<std::string>{"mine.m4a"});
}

TEST_F(NetworkFinishTest, KeepingTheFormatTagsTheDownloadInPlace) {
  const fs::path mp3 = Made("夜色.mp3", {"-c:a", "libmp3lame", "-q:a", "4"});
  const SongResult result = Finish(mp3, {SongFormat::Keep, true});
  ASSERT_EQ(result.outcome, SongOutcome::Saved) << result.reason;
  EXPECT_EQ(result.file, mp3);
  EXPECT_EQ(FileNames(scratch_.Path()), std::vector<std::string>{"夜色.mp3"});
}

TEST_F(NetworkFinishTest, AFileThatDoesNotPlayIsKeptAndSaysWhy) {
  const fs::path page = scratch_.Path() / "夜色.mp3";
  std::ofstream(page) << "<html><body>not found</body></html>";
  const SongResult result = Finish(page, {SongFormat::M4a, false});
  EXPECT_EQ(result.outcome, SongOutcome::Unfinished);
  EXPECT_EQ(result.reason.rfind("the file is not playable audio: ", 0), 0U) << result.reason;
  EXPECT_EQ(FileNames(scratch_.Path()), std::vector<std::string>{"夜色.mp3"});
}

TEST_F(NetworkFinishTest, ACancelLeavesTheDownloadAndNoHalfFile) {
  const fs::path wma = Made("夜色.wma", {"-c:a", "wmav2", "-b:a", "128k"});
  const SongResult result = Finish(wma, {SongFormat::Mp3, false}, [this](double) { cancel_ = true; });
  EXPECT_EQ(result.outcome, SongOutcome::Cancelled);
  EXPECT_EQ(FileNames(scratch_.Path()), std::vector<std::string>{"夜色.wma"});
}

}  // namespace
}  // namespace tunelark
