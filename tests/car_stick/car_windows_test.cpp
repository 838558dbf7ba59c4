// The windows' part of the export: the sticks the mount table offers, the
// list's songs an export takes, and the background run with real songs
// into a folder, finished or cancelled.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/car_song_audio.h"
#include "car_stick/car_export_choices.h"
#include "car_stick/car_export_run.h"
#include "car_stick/car_list_songs.h"
#include "car_stick/car_sticks.h"
#include "made_audio.h"

namespace tunelark {
namespace {

namespace fs = std::filesystem;

// Tests the desktop side of the export: turning mount-table text into offered sticks and captions,
// the progress line, the dialog's name choices, picking songs from the list, and CarExportRun,
// which exports on a background thread. CarExportRunTest waits on a condition variable that the
// run's Changed callback notifies under the same mutex, checking Progress().finished before each
// wait, so a run that already finished returns at once. Each run test makes three 3-second sine
// WAV files with Chinese names.
TEST(CarSticks, TheMountTableOffersFatAndExFatUnderTheDesktopsPlaces) {
  const struct {
    const char* line;
    const char* folder;  // empty: not offered
    const char* label;
  } kCases[] = {
      {"/dev/sdb1 /media/li/KINGSTON vfat rw,nosuid 0 0", "/media/li/KINGSTON", "KINGSTON"},
      {"/dev/sdc1 /run/media/li/CAR exfat rw 0 0", "/run/media/li/CAR", "CAR"},
      {"/dev/sdd1 /media/STICK msdos rw 0 0", "/media/STICK", "STICK"},
      {"fusefat /media/li/OLD fuse.fusefat rw 0 0", "/media/li/OLD", "OLD"},
      {"/dev/sde1 /media/li/EX fuse.exfat rw 0 0", "/media/li/EX", "EX"},
      // The table writes a space as \040.
      {"/dev/sdb1 /media/li/MY\\040MUSIC vfat rw 0 0", "/media/li/MY MUSIC", "MY MUSIC"},
      {"/dev/sdb1 /media/li/\xe8\xbd\xa6\xe8\xbd\xbd vfat rw 0 0", "/media/li/\xe8\xbd\xa6\xe8\xbd\xbd",
       "\xe8\xbd\xa6\xe8\xbd\xbd"},
      // Head units do not read these, or they are not plugged in.
      {"/dev/sdb1 /media/li/WIN ntfs3 rw 0 0", "", ""},
      {"/dev/sdb1 /media/li/DATA ext4 rw 0 0", "", ""},
      {"/dev/sdb1 /media/li/ANY fuseblk rw 0 0", "", ""},
      {"/dev/sda1 /boot/efi vfat rw 0 0", "", ""},
      {"/dev/sda2 /media vfat rw 0 0", "", ""},
      {"/dev/sda2 /mediaX/li/A vfat rw 0 0", "", ""},
      {"garbage", "", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    const std::vector<CarStick> sticks = SticksInMountTable(c.line);
    // An empty folder marks a line that must give no stick; otherwise exactly one stick is
    // expected, labelled with the mount point's last part and with \040 read as a space.
    if (*c.folder == '\0') {
      EXPECT_TRUE(sticks.empty());
      continue;
    }
    ASSERT_EQ(sticks.size(), 1U);
    EXPECT_EQ(sticks[0].folder, fs::path(c.folder));
    EXPECT_EQ(sticks[0].label, c.label);
  }
}

TEST(CarSticks, AWholeTableKeepsItsOrderAndACaptionSaysTheFreeSpace) {
  // Lines that offer no stick are skipped and the rest keep table order, so B comes before A.
  const std::vector<CarStick> sticks = SticksInMountTable(
      "proc /proc proc rw 0 0\n/dev/sdb1 /media/li/B vfat rw 0 0\n/dev/sda1 / ext4 rw 0 0\n"
      "/dev/sdc1 /media/li/A exfat rw 0 0");
  ASSERT_EQ(sticks.size(), 2U);
  EXPECT_EQ(sticks[0].label, "B");
  EXPECT_EQ(sticks[1].label, "A");
  EXPECT_EQ(sticks[1].fileSystem, "exfat");

  CarStick stick = sticks[0];
  // With no known free space the caption is the label alone; 3,200,000,000 bytes show as 3.2 GB,
  // counted in decimal gigabytes.
  EXPECT_EQ(CarStickCaption(stick), "B");
  stick.freeBytes = 3'200'000'000;
  EXPECT_EQ(CarStickCaption(stick), "B（剩余 3.2 GB）");
}

TEST(CarExportRun, TheStatusLineCountsTheSongUnderWay) {
  // The song shown is one past the songs done, so 2 done of 12 reads 3/12 and 12 done reads 12/12;
  // an empty title drops the colon and name.
  EXPECT_EQ(CarProgressText({0, 0, 12, "第一首", false}), "正在导出到U盘 1/12：第一首（0%）");
  EXPECT_EQ(CarProgressText({0.425, 2, 12, "歌", false}), "正在导出到U盘 3/12：歌（42%）");
  EXPECT_EQ(CarProgressText({1, 12, 12, "", false}), "正在导出到U盘 12/12（100%）");
}

// The dialog's names are the command line's: a settings file written by
// one reads the same in the other.
TEST(CarExportChoices, TheNamesAreTheCommandLines) {
  // Each offered choice's name must parse back to the same value, so dialog and command line share
  // settings.
  for (const CarNamesChoice& choice : kCarNamesChoices) EXPECT_EQ(ParseCarNames(choice.name), choice.names);
}

class CarListSongsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(::testing::TempDir()) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The song's file is named after its id; withFile false leaves it absent to show that a missing
  // file is dropped.
  Song Made(SongId id, SongState state, std::string title, bool withFile = true) {
    Song song;
    song.id = id;
    song.state = state;
    song.title = std::move(title);
    song.file = folder_ / ("song" + std::to_string(id) + ".mp3");
    if (withFile) std::ofstream(song.file) << "audio";
    return song;
  }

  fs::path folder_;
};

TEST_F(CarListSongsTest, TheSelectedFinishedSongsOrEveryFinishedOneInListOrder) {
  const std::vector<Song> songs = {
      Made(7, SongState::Done, "七"),       Made(3, SongState::Failed, "三"),
      Made(5, SongState::Done, ""),         Made(9, SongState::Downloading, "九"),
      Made(4, SongState::Done, "四", false), Made(1, SongState::Done, "一"),
  };
  const auto Titles = [](const std::vector<CarSource>& sources) {
    std::string titles;
    for (const CarSource& source : sources) titles += source.title + "|";
    return titles;
  };
  // Without a title the file's name stands for it; a file gone is left out.
  EXPECT_EQ(Titles(CarSourcesOfList(songs, {})), "七|song5|一|");
  // The list's order, not the selection's; unfinished selected ones drop out.
  EXPECT_EQ(Titles(CarSourcesOfList(songs, {1, 9, 7})), "七|一|");
  // A selection of only unfinished songs gives nothing rather than falling back to every finished
  // song.
  EXPECT_EQ(Titles(CarSourcesOfList(songs, {3, 9})), "");
  // A source keeps the song's own file path.
  EXPECT_EQ(CarSourcesOfList(songs, {5})[0].file, folder_ / "song5.mp3");
}

class CarExportRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    if (!CarSongsAvailable()) GTEST_SKIP() << "the audio module is not beside the tests";
    // ctest runs each case in a process of its own, side by side.
    folder_ = fs::path(::testing::TempDir()) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "songs");
    for (int i = 1; i <= 3; ++i) {
      const fs::path song = folder_ / "songs" / ("歌" + std::to_string(i) + ".wav");
      // ASSERT stops setup when ffmpeg reports failure, which RunFfmpeg signals by returning true.
      ASSERT_FALSE(testing::RunFfmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=3", song.string()}));
      sources_.push_back({song, "歌" + std::to_string(i)});
    }
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Waits for the run to say it finished; false after a minute.
  bool Finished(const CarExportRun& run) {
    std::unique_lock lock(mutex_);
    // The predicate is checked before each wait and after each wake; after a minute the last check
    // is returned.
    return changed_.wait_for(lock, std::chrono::minutes(1), [&run] { return run.Progress().finished; });
  }

  CarExportRun::Changed Waker() {
    return [this] {
      // Holding the mutex while notifying keeps the wake from falling between the waiter's check
      // and its sleep.
      std::lock_guard lock(mutex_);
      changed_.notify_all();
    };
  }

  fs::path folder_;
  std::vector<CarSource> sources_;
  std::mutex mutex_;
  std::condition_variable changed_;
};

TEST_F(CarExportRunTest, AFinishedExportSaysHowManySongsWentWhere) {
  const fs::path stick = folder_ / "stick";
  // Construction starts the export at once; Finished waits for its end.
  CarExportRun run(stick, "KINGSTON", sources_, CarSettings{}, Waker());
  ASSERT_TRUE(Finished(run));
  const CarExportProgress progress = run.Progress();
  EXPECT_EQ(progress.done, 3U);
  EXPECT_EQ(progress.total, 3U);
  const std::optional<CarExportOutcome> outcome = run.Outcome();
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->text, "已导出 3 首到 KINGSTON");
  EXPECT_FALSE(outcome->failed);
  EXPECT_TRUE(fs::is_regular_file(stick / "001 歌1.mp3"));
  EXPECT_TRUE(fs::is_regular_file(stick / "003 歌3.mp3"));
}

TEST_F(CarExportRunTest, ASongThatIsNoAudioFailsAndTheOutcomeSaysWhichInChinese) {
  const fs::path broken = folder_ / "songs" / "坏.mp3";
  std::ofstream(broken) << "not audio at all";
  // Inserted second, the broken file is planned as 002, and the outcome still counts the three
  // good songs as exported.
  sources_.insert(sources_.begin() + 1, CarSource{broken, "坏"});
  CarExportRun run(folder_ / "stick", "车载", sources_, CarSettings{}, Waker());
  ASSERT_TRUE(Finished(run));
  const CarExportOutcome outcome = *run.Outcome();
  EXPECT_TRUE(outcome.failed);
  EXPECT_TRUE(outcome.text.starts_with("已导出 3 首到 车载，1 首失败（002 坏.mp3：")) << outcome.text;
}

TEST_F(CarExportRunTest, ACancelStopsTheExportAndSaysSo) {
  CarExportRun run(folder_ / "stick", "KINGSTON", sources_, CarSettings{}, Waker());
  // Cancelling right after construction must stop before all three songs are done.
  run.Cancel();
  ASSERT_TRUE(Finished(run));
  const CarExportOutcome outcome = *run.Outcome();
  EXPECT_TRUE(outcome.cancelled);
  EXPECT_TRUE(outcome.text.starts_with("已取消导出到 KINGSTON（已导出 ")) << outcome.text;
  EXPECT_LT(run.Progress().done, 3U);
}

// A window closed while it exports ends the run: the end cancels and waits
// for the thread, and nothing is written after it.
TEST_F(CarExportRunTest, EndingTheRunCancelsAndWaits) {
  const fs::path stick = folder_ / "stick";
  {
    // Leaving the braces ends the run at once, which must cancel it and wait for its thread.
    CarExportRun run(stick, "KINGSTON", sources_, CarSettings{}, Waker());
  }
  const auto Files = [&stick] {
    std::size_t files = 0;
    std::error_code gone;
    // The error code makes a stick folder that was never created count as zero files instead of
    // throwing.
    for (fs::recursive_directory_iterator it(stick, gone), end; !gone && it != end; it.increment(gone)) ++files;
    return files;
  };
  const std::size_t atEnd = Files();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // The same count after 300 ms shows nothing was written after the run ended.
  EXPECT_EQ(Files(), atEnd);
  EXPECT_FALSE(fs::exists(stick / "003 歌3.mp3"));
}

}  // namespace
}  // namespace tunelark
