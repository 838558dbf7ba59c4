// The download list finishing its songs after the download, with a runner
// that holds each finishing until the test lets it end: the converting
// state and its progress, failures that keep the download, pause, removal
// and restarts in the middle of it, and which format a song gets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "download_list/download_list.h"
#include "fake_song_runner.h"
#include "scratch_folder.h"
#include "site_rows.h"

namespace tunelark {
namespace {

namespace fs = std::filesystem;
using testing::Eventually;
using testing::FakeSongRunner;
using testing::ScratchFolder;

// The tests expect kAudio1 as the first page's audio address and "1.htm.mp3" as its downloaded
// file.
const std::string kPage1 = "http://www.ccc333.com/dj/1.htm";
const std::string kPage2 = "http://www.ccc333.com/dj/2.htm";
const std::string kAudio1 = kPage1 + ".mp3";

// A song no longer in the list reads as a default Song's state.
SongState StateOf(const DownloadList& list, SongId id) { return list.Find(id).value_or(Song{}).state; }

bool Reaches(const DownloadList& list, SongId id, SongState state) {
  return Eventually([&] { return StateOf(list, id) == state; });
}

class ListFinishTest : public ::testing::Test {
 protected:
  // The runner answers downloads at once and writes real files. Finishing still waits for
  // ReleaseFinish unless a test clears holdFinish.
  void SetUp() override {
    fs::create_directories(scratch_.Path());
    runner_.hold = false;
    runner_.writeFiles = true;
  }

  ListOptions Options(int songsAtOnce = kDefaultSongsAtOnce) const {
    ListOptions options;
    options.folder = scratch_.Path();
    options.songsAtOnce = songsAtOnce;
    return options;
  }
  fs::path Downloaded() const { return scratch_.Path() / "1.htm.mp3"; }
  fs::path Converted() const { return scratch_.Path() / "1.htm.m4a"; }
  // The name the conversion writes under until it ends.
  fs::path Converting() const { return scratch_.Path() / "1.htm.m4a.converting"; }
  // A song of the state file: downloaded, cut off while converting.
  Song CutOffWhileConverting() const {
    Song song;
    song.playPage = kPage1;
    song.siteKey = "ccc333";
    song.title = "t";
    song.audioAddress = kAudio1;
    song.folder = scratch_.Path();
    song.file = Downloaded();
    song.state = SongState::Converting;
    song.downloaded = true;
    song.converted = 0.7;
    return song;
  }

  ScratchFolder scratch_;
  FakeSongRunner runner_;
};

// While held, the fake runner reports half-way, and the converting song counts as under way. After
// the release, the song's file becomes the m4a, the download flag clears and the mp3 is removed.
TEST_F(ListFinishTest, ADownloadedSongConvertsWithProgressAndEndsAsTheConvertedFile) {
  DownloadList list(runner_, Options());
  list.SetFinish({SongFormat::M4a, true});
  const SongId id = list.AddText(kPage1).added.at(0);
  ASSERT_TRUE(runner_.WaitFinishing(1));
  ASSERT_TRUE(Eventually([&] { return list.Find(id)->converted == 0.5; }));
  EXPECT_EQ(StateOf(list, id), SongState::Converting);
  EXPECT_EQ(list.Counts().downloading, 1U) << "a song converting is under way";
  EXPECT_EQ(list.Find(id)->file, Downloaded());

  runner_.ReleaseFinish(kAudio1);
  ASSERT_TRUE(Reaches(list, id, SongState::Done));
  EXPECT_EQ(list.Find(id)->file, Converted());
  EXPECT_FALSE(list.Find(id)->downloaded);
  EXPECT_TRUE(fs::exists(Converted()));
  EXPECT_FALSE(fs::exists(Downloaded()));
  ASSERT_EQ(runner_.Finishes().size(), 1U);
  EXPECT_EQ(runner_.Finishes()[0].finish.format, SongFormat::M4a);
  EXPECT_TRUE(runner_.Finishes()[0].finish.evenLoudness);
}

// An empty finish choice means no finish request is made, and the song ends Done with its
// downloaded file.
TEST_F(ListFinishTest, NothingToFinishEndsWithTheDownload) {
  DownloadList list(runner_, Options());
  list.SetFinish({});
  const SongId id = list.AddText(kPage1).added.at(0);
  ASSERT_TRUE(Reaches(list, id, SongState::Done));
  EXPECT_TRUE(runner_.Finishes().empty());
  EXPECT_EQ(list.Find(id)->file, Downloaded());
}

// The save dialog's file type rules over the list's format; the list's
// loudness setting still applies.
TEST_F(ListFinishTest, ASongsOwnFormatRulesOverTheListsSetting) {
  // One song asks for Mp3 and one for Keep, while the list says Keep with even loudness. Both
  // requests keep the list's loudness. The order of the two finishes is not fixed, so either order
  // passes.
  DownloadList list(runner_, Options());
  list.SetFinish({SongFormat::Keep, true});
  ResolvedSong mp3{kPage1, kCcc333Row, "t", kAudio1, scratch_.Path(), "mine.wma", SongFormat::Mp3};
  ResolvedSong kept{kPage2, kCcc333Row, "t", kPage2 + ".mp3", scratch_.Path(), "theirs.wma", SongFormat::Keep};
  list.AddResolved(mp3);
  list.AddResolved(kept);
  ASSERT_TRUE(runner_.WaitFinishing(2));
  runner_.ReleaseFinish(kAudio1);
  runner_.ReleaseFinish(kPage2 + ".mp3");
  ASSERT_TRUE(Eventually([&] { return list.Counts().done == 2; }));
  std::vector<SongAudioChoice> asked;
  for (const auto& request : runner_.Finishes()) {
    EXPECT_TRUE(request.finish.evenLoudness);
    asked.push_back(request.finish);
  }
  ASSERT_EQ(asked.size(), 2U);
  EXPECT_TRUE((asked[0].format == SongFormat::Mp3 && asked[1].format == SongFormat::Keep) ||
              (asked[0].format == SongFormat::Keep && asked[1].format == SongFormat::Mp3));
}

// The fake runner fails to finish an unplayable address. The failure keeps the download and leaves
// no ".converting" file, and Retry downloads again with overwrite set.
TEST_F(ListFinishTest, AFailedConversionKeepsTheDownloadAndARetryFetchesItAnew) {
  runner_.unplayable.insert(kAudio1);
  runner_.holdFinish = false;
  DownloadList list(runner_, Options());
  list.SetFinish({SongFormat::M4a, false});
  const SongId id = list.AddText(kPage1).added.at(0);
  ASSERT_TRUE(Reaches(list, id, SongState::Failed));
  EXPECT_EQ(list.Find(id)->reason, "the file is not playable audio: no audio format recognised");
  EXPECT_EQ(list.Find(id)->file, Downloaded());
  EXPECT_TRUE(fs::exists(Downloaded()));
  EXPECT_FALSE(fs::exists(Converting()));

  runner_.unplayable.clear();
  list.Retry({id});
  ASSERT_TRUE(Reaches(list, id, SongState::Done));
  ASSERT_EQ(runner_.Requests().size(), 2U);
  EXPECT_TRUE(runner_.Requests()[1].overwrite) << "the new download replaces the one that did not play";
  EXPECT_TRUE(fs::exists(Converted()));
}

// WaitFinishing(0) waits until the paused finish has stopped. Start then converts the kept
// download: one download but two finish requests.
TEST_F(ListFinishTest, PauseWhileConvertingLeavesNoHalfFileAndStartConvertsWithoutDownloading) {
  DownloadList list(runner_, Options());
  list.SetFinish({SongFormat::M4a, false});
  const SongId id = list.AddText(kPage1).added.at(0);
  ASSERT_TRUE(runner_.WaitFinishing(1));
  list.Pause({id});
  ASSERT_TRUE(runner_.WaitFinishing(0));
  EXPECT_EQ(StateOf(list, id), SongState::Paused);
  EXPECT_FALSE(fs::exists(Converting()));
  EXPECT_TRUE(fs::exists(Downloaded()));

  list.Start({id});
  ASSERT_TRUE(runner_.WaitFinishing(1));
  runner_.ReleaseFinish(kAudio1);
  ASSERT_TRUE(Reaches(list, id, SongState::Done));
  EXPECT_EQ(runner_.Requests().size(), 1U) << "downloaded once";
  EXPECT_EQ(runner_.Finishes().size(), 2U);
  EXPECT_TRUE(fs::exists(Converted()));
}

// The complete download stays, like a finished song's file: only what the
// conversion had begun goes.
TEST_F(ListFinishTest, RemovingASongWhileConvertingLeavesNoHalfFile) {
  DownloadList list(runner_, Options());
  list.SetFinish({SongFormat::M4a, false});
  const SongId id = list.AddText(kPage1).added.at(0);
  ASSERT_TRUE(runner_.WaitFinishing(1));
  list.Remove({id});
  ASSERT_TRUE(runner_.WaitFinishing(0));
  ASSERT_TRUE(Eventually([&] { return list.Snapshot().empty(); }));
  EXPECT_FALSE(fs::exists(Converting()));
  EXPECT_FALSE(fs::exists(Converted()));
  EXPECT_TRUE(fs::exists(Downloaded()));
}

// With one song at a time, the second song waits Queued while the first converts, and starts only
// after the release.
TEST_F(ListFinishTest, ConvertingHoldsItsPlaceAmongTheSongsAtOnce) {
  DownloadList list(runner_, Options(1));
  list.SetFinish({SongFormat::M4a, false});
  const std::vector<SongId> ids = list.AddText(kPage1 + " " + kPage2).added;
  ASSERT_TRUE(runner_.WaitFinishing(1));
  EXPECT_EQ(StateOf(list, ids[1]), SongState::Queued);
  runner_.ReleaseFinish(kAudio1);
  ASSERT_TRUE(Reaches(list, ids[1], SongState::Converting));
  runner_.ReleaseFinish(kPage2 + ".mp3");
  ASSERT_TRUE(Reaches(list, ids[1], SongState::Done));
}

// Destroying the list mid-conversion saves the song as Converting with its download. No
// ".converting" file is left behind.
TEST_F(ListFinishTest, ClosingWhileConvertingLeavesTheSongToConvertAtTheNextStart) {
  std::vector<Song> saved;
  ListHooks hooks;
  hooks.save = [&](const std::vector<Song>& songs) { saved = songs; };
  {
    DownloadList list(runner_, Options(), hooks);
    list.SetFinish({SongFormat::M4a, false});
    list.AddText(kPage1);
    ASSERT_TRUE(runner_.WaitFinishing(1));
  }
  ASSERT_EQ(saved.size(), 1U);
  EXPECT_EQ(saved[0].state, SongState::Converting);
  EXPECT_TRUE(saved[0].downloaded);
  EXPECT_EQ(saved[0].file, Downloaded());
  EXPECT_FALSE(fs::exists(Converting()));
}

// Round one finds the download and converts it with no request. Round two finds it gone and
// downloads once. Neither round resolves the page again, since the song keeps its audio address.
TEST_F(ListFinishTest, ARestoredConvertingSongConvertsItsDownloadOrFetchesItAgainWhenGone) {
  for (const bool fileThere : {true, false}) {
    SCOPED_TRACE(fileThere ? "the download is there" : "the download is gone");
    FakeSongRunner runner;
    runner.hold = false;
    runner.writeFiles = true;
    runner.holdFinish = false;
    fs::remove(Converted());
    if (fileThere) {
      std::ofstream(Downloaded()) << "downloaded before";
    } else {
      fs::remove(Downloaded());
    }
    DownloadList list(runner, Options());
    list.SetFinish({SongFormat::M4a, false});
    list.Restore({CutOffWhileConverting()});
    ASSERT_TRUE(Eventually([&] { return list.Counts().done == 1; }));
    EXPECT_EQ(runner.Requests().size(), fileThere ? 0U : 1U);
    EXPECT_TRUE(runner.Resolves().empty());
    EXPECT_EQ(runner.Finishes().size(), 1U);
    EXPECT_EQ(list.Snapshot().at(0).file, Converted());
    EXPECT_TRUE(fs::exists(Converted()));
  }
}

}  // namespace
}  // namespace tunelark
