// A song's download where the disk refuses: a folder that cannot be made,
// and a full disk, shown by a file-size limit on this process.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "audio_server.h"
#include "download_fixture.h"
#include "loopback_server.h"

namespace tunelark {
namespace {

namespace fs = std::filesystem;
using testing::AudioBytes;
using testing::Connection;
using testing::DownloadTest;
using testing::LoopbackServer;
using testing::ReadBytes;
using testing::SendAudio;
using testing::WriteFile;

TEST_F(DownloadTest, AFolderThatCannotBeMadeFailsWithTheSystemsReason) {
  LoopbackServer server([&](Connection& c) { SendAudio(c, AudioBytes(100), {}); });
  fs::create_directories(folder_);
  WriteFile(folder_ / "file", "");
  DownloadJob job = Job(server.BaseUrl() + "/a.mp3");
  job.folder = folder_ / "file" / "songs";
  const DownloadResult result = Download(job);
  EXPECT_EQ(result.outcome, DownloadOutcome::Failed);
  EXPECT_NE(result.reason.find("Not a directory"), std::string::npos) << result.reason;
  EXPECT_EQ(server.RequestCount(), 0U);
}

// The write fails with the system's reason, the finished file of the same
// name is never touched, and the part keeps what was written.
TEST_F(DownloadTest, AFullDiskFailsAndLeavesTheDiskAsItWas) {
  const std::string audio = AudioBytes(3 * kDownloadPiece);
  LoopbackServer server([&](Connection& c) { SendAudio(c, audio, {}); });
  fs::create_directories(folder_);
  DownloadJob job = Job(server.BaseUrl() + "/a.mp3");
  job.overwrite = true;
  WriteFile(folder_ / "song.mp3", "the earlier download");

  rlimit previous{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  rlimit small = previous;
  small.rlim_cur = kDownloadPiece;
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const DownloadResult result = Download(job);
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(result.outcome, DownloadOutcome::Failed);
  EXPECT_NE(result.reason.find("File too large"), std::string::npos) << result.reason;
  EXPECT_EQ(ReadBytes(folder_ / "song.mp3"), "the earlier download");
  EXPECT_LE(fs::file_size(folder_ / "song.mp3.part"), kDownloadPiece);
}

}  // namespace
}  // namespace tunelark
