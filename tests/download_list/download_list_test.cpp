// The download list's scheduler with a runner that holds each download
// until the test lets it go: the limit, pause and resume, retries, history,
// removal, the hooks, and what it leaves for the state file.
#include <gtest/gtest.h>

#include <algorithm>

#include <atomic>
#include <fstream>
#include <mutex>
#include <stdexcept>

#include "download_list/download_list.h"
#include "download_list/list_texts.h"
#include "fake_song_runner.h"
#include "scratch_folder.h"
#include "site_rows.h"

namespace tunelark {
namespace {

using testing::Eventually;
using testing::FakeSongRunner;
using testing::ScratchFolder;

// Three play pages on three different sites. The fake runner resolves each page to the same
// address with ".mp3" appended, and that resolved address is the key that Release and Starts take.
const std::string kPage1 = "http://www.ccc333.com/dj/1.htm";
const std::string kPage2 = "http://www.9ku.com/play/2.htm";
const std::string kPage3 = "http://www.hcdj.com/play/3.html";

// Builds `count` distinct play pages on one site, one per line, numbered from 0. Page i resolves
// to its own address plus ".mp3", so releasing the 0 page's audio address ends the first added
// song.
std::string Pages(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "http://www.ccc333.com/dj/" + std::to_string(i) + ".htm\n";
  return text;
}

// Leaves the folder empty and the archive null unless given. Tests that pass {} instead of calling
// this get the list's own defaults for every field.
ListOptions Options(std::filesystem::path folder = {}, int songsAtOnce = kDefaultSongsAtOnce,
                    DownloadArchive* archive = nullptr) {
  ListOptions options;
  options.folder = std::move(folder);
  options.songsAtOnce = songsAtOnce;
  options.archive = archive;
  return options;
}

// Reads the state of a song the list no longer holds as that of a default Song, so a removed song
// never throws here.
SongState StateOf(const DownloadList& list, SongId id) { return list.Find(id).value_or(Song{}).state; }

// Polls, because the list changes states on its worker threads. Returns false once Eventually's
// ten seconds run out.
bool Reaches(const DownloadList& list, SongId id, SongState state) {
  return Eventually([&] { return StateOf(list, id) == state; });
}

TEST(DownloadListTest, RunsNoMoreSongsAtOnceThanAsked) {
  FakeSongRunner runner;
  DownloadList list(runner, Options("songs", 2));
  const AddResult added = list.AddText(Pages(7));
  ASSERT_EQ(added.added.size(), 7U);
  // WaitRunning counts only downloads that reached the fake's held loop. Two here means both
  // workers are past the resolve and the other five still wait.
  ASSERT_TRUE(runner.WaitRunning(2));
  EXPECT_EQ(list.Counts().downloading, 2U);
  EXPECT_EQ(list.Counts().queued, 5U);

  // Raising the limit must start two more songs at once, without waiting for a running one to end.
  list.SetSongsAtOnce(4);
  ASSERT_TRUE(runner.WaitRunning(4));
  // One ends, the next queued one takes its place, in list order.
  runner.Release("http://www.ccc333.com/dj/0.htm.mp3");
  ASSERT_TRUE(Reaches(list, added.added[0], SongState::Done));
  // Once song 0 is done the fake counts three running. Four again means the list started the next
  // queued song in list order: with 1 to 3 running, that is song 4, leaving 5 queued.
  ASSERT_TRUE(runner.WaitRunning(4));
  EXPECT_EQ(StateOf(list, added.added[4]), SongState::Downloading);
  EXPECT_EQ(StateOf(list, added.added[5]), SongState::Queued);

  runner.ReleaseAll();
  ASSERT_TRUE(Eventually([&] { return list.Counts().done == 7; }));
  // MaxRunning is the fake's high-water mark, so it shows the limit of four was never passed at
  // any moment, not just at the checks.
  EXPECT_EQ(runner.MaxRunning(), 4);
}

TEST(DownloadListTest, SongsAtOnceStayWithinTheirLimits) {
  FakeSongRunner runner;
  // Asked for zero songs at once, the list still runs one.
  DownloadList list(runner, Options({}, 0));
  // Three pages beyond the cap keep the queue from emptying before the cap is reached.
  list.AddText(Pages(kMaxSongsAtOnce + 3));
  ASSERT_TRUE(runner.WaitRunning(1));
  list.SetSongsAtOnce(100);
  // Asked for 100, the list runs only kMaxSongsAtOnce.
  ASSERT_TRUE(runner.WaitRunning(kMaxSongsAtOnce));
  runner.ReleaseAll();
  ASSERT_TRUE(Eventually([&] { return list.Counts().done == kMaxSongsAtOnce + 3; }));
  EXPECT_EQ(runner.MaxRunning(), kMaxSongsAtOnce);
}

TEST(DownloadListTest, PauseStopsTheTransferAndStartResumesItInTheSameFile) {
  FakeSongRunner runner;
  DownloadList list(runner, Options("songs"));
  const SongId id = list.AddText(kPage1).added.at(0);
  ASSERT_TRUE(runner.WaitRunning(1));
  // Pausing cancels the held transfer. The fake has already stored kFirstBytes as that address's
  // part, so the next download of it begins there.
  list.Pause({id});
  EXPECT_EQ(StateOf(list, id), SongState::Paused);
  ASSERT_TRUE(runner.WaitRunning(0));
  const Song paused = *list.Find(id);
  EXPECT_EQ(paused.bytes, FakeSongRunner::kFirstBytes);
  // The file name is the audio address after its last slash, joined to the list's folder.
  EXPECT_EQ(paused.file, std::filesystem::path("songs") / "1.htm.mp3");

  list.Start({id});
  ASSERT_TRUE(runner.WaitRunning(1));
  runner.ReleaseAll();
  ASSERT_TRUE(Reaches(list, id, SongState::Done));
  // The fake records where each download began: 0 for the first, then kFirstBytes for the resume
  // after the pause.
  EXPECT_EQ(runner.Starts(kPage1 + ".mp3"), (std::vector<std::uint64_t>{0, FakeSongRunner::kFirstBytes}));
  EXPECT_EQ(runner.Resolves(), std::vector<std::string>{kPage1});  // resolved once, before the pause
  EXPECT_EQ(list.Find(id)->bytes, FakeSongRunner::kSongBytes);
}

TEST(DownloadListTest, PausedWhileQueuedNeverStarts) {
  FakeSongRunner runner;
  // With one song at a time, the second is still queued when it is paused.
  DownloadList list(runner, Options({}, 1));
  const AddResult added = list.AddText(kPage1 + " " + kPage2);
  ASSERT_TRUE(runner.WaitRunning(1));
  list.Pause({added.added[1]});
  runner.ReleaseAll();
  ASSERT_TRUE(Reaches(list, added.added[0], SongState::Done));
  EXPECT_EQ(StateOf(list, added.added[1]), SongState::Paused);
  // Only the first page was resolved, so the paused queued song was never handed to the runner.
  EXPECT_EQ(runner.Resolves(), std::vector<std::string>{kPage1});
}

// An address of no known site (or of a host that names two) goes to the
// generic finder, row -1, under the key "generic".
TEST(DownloadListTest, AddsEachAddressOnceAndGivesUnknownSitesToTheFinder) {
  FakeSongRunner runner;
  // With hold off, each download ends as soon as it starts.
  runner.hold = false;
  DownloadList list(runner, Options("songs"));
  // Words around the addresses are ignored. The first page repeated with a fragment counts as the
  // same song, so three are added and one is skipped.
  const AddResult first = list.AddText("【夜色迷离】 " + kPage1 + " 复制链接到浏览器打开\n" + kPage1 + "#again\n" +
                                       "http://www.example.com/play/1.html http://dj97.9ku.com/play.html");
  ASSERT_EQ(first.added.size(), 3U);
  EXPECT_EQ(first.skipped, 1U);
  // This differs from the first page only in the case of scheme and host and is still skipped, so
  // matching ignores that case.
  const AddResult second = list.AddText("HTTP://WWW.CCC333.COM/dj/1.htm " + kPage2);
  ASSERT_EQ(second.added.size(), 1U);
  EXPECT_EQ(second.skipped, 1U);

  ASSERT_TRUE(Eventually([&] { return list.Counts().done == 4; }));
  const std::vector<Song> songs = list.Snapshot();
  ASSERT_EQ(songs.size(), 4U);
  EXPECT_EQ(songs[0].siteKey, "ccc333");
  EXPECT_EQ(songs[1].siteKey, "generic");
  EXPECT_EQ(songs[2].siteKey, "generic");
  EXPECT_EQ(songs[3].siteKey, "9ku");
  // Rows come from parallel workers in any order, so both sides are sorted. The fake records -1
  // for the finder.
  std::vector<int> rows = runner.ResolvedRows();
  std::sort(rows.begin(), rows.end());
  std::vector<int> expected{kCcc333Row, k9kuRow, -1, -1};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(rows, expected);
}

TEST(DownloadListTest, FailuresSayWhyAndARetryResolvesAfresh) {
  FakeSongRunner runner;
  runner.hold = false;
  // The fake fails the resolve of this page with this reason and attaches one notice, "a notice".
  runner.unresolved[kPage1] = "cannot fetch the page " + kPage1 + ": host not found";
  DownloadList list(runner, {});
  const std::vector<SongId> ids = list.AddText(kPage1 + " " + kPage2).added;
  ASSERT_TRUE(Reaches(list, ids[0], SongState::Failed));
  const Song failed = *list.Find(ids[0]);
  EXPECT_EQ(failed.reason, runner.unresolved[kPage1]);
  ASSERT_EQ(failed.notices.size(), 1U);
  EXPECT_EQ(failed.notices[0].text, "a notice");

  ASSERT_TRUE(Reaches(list, ids[1], SongState::Done));
  runner.unresolved.clear();
  list.Retry({ids[0], ids[1]});  // the done one is not failed: left alone
  ASSERT_TRUE(Reaches(list, ids[0], SongState::Done));
  // A retry clears the old reason and notices before the page is resolved again.
  EXPECT_EQ(list.Find(ids[0])->reason, "");
  EXPECT_TRUE(list.Find(ids[0])->notices.empty());
  // The first two ran on two workers at once, in either order; the retry
  // resolved the failed one again, last.
  std::vector<std::string> resolved = runner.Resolves();
  ASSERT_EQ(resolved.size(), 3U);
  // Only the first two entries are sorted; the third must stay last, since it is the retry's
  // resolve.
  std::sort(resolved.begin(), resolved.begin() + 2);
  EXPECT_EQ(resolved, (std::vector<std::string>{std::min(kPage1, kPage2), std::max(kPage1, kPage2), kPage1}));
}

TEST(DownloadListTest, AFailedDownloadIsRetriedWithAllTheFailedOnes) {
  FakeSongRunner runner;
  DownloadList list(runner, {});
  const std::vector<SongId> ids = list.AddText(kPage1 + " " + kPage2 + " " + kPage3).added;
  // All three songs are held in download at once, so each can be ended on its own below.
  ASSERT_TRUE(runner.WaitRunning(3));
  // With fail set, the fake puts the address in its failing set, and that download ends as failed
  // with "connection reset".
  runner.Release(kPage1 + ".mp3", true);
  runner.Release(kPage2 + ".mp3", true);
  runner.Release(kPage3 + ".mp3");
  ASSERT_TRUE(Eventually([&] { return list.Counts().failed == 2 && list.Counts().done == 1; }));
  EXPECT_EQ(list.Find(ids[0])->reason, "connection reset");

  // Turning hold off lets the retried downloads run straight through.
  runner.ReleaseAll();
  runner.Release(kPage1 + ".mp3");
  // Both failed songs are retried together; the done count reaching three shows both came back.
  list.RetryAllFailed();
  ASSERT_TRUE(Eventually([&] { return list.Counts().done == 3; }));
}

TEST(DownloadListTest, SongsInTheArchiveAreSkippedUntilDownloadedAgain) {
  ScratchFolder scratch;
  std::filesystem::create_directories(scratch.Path());
  const std::filesystem::path archiveFile = scratch.Path() / "archive.txt";
  // The archive file lists the first song's site key and audio address, so that song counts as
  // already downloaded.
  std::ofstream(archiveFile) << "ccc333 " << kPage1 << ".mp3\n";
  DownloadArchive archive;
  ASSERT_FALSE(archive.Load(archiveFile));

  FakeSongRunner runner;
  runner.hold = false;
  DownloadList list(runner, Options({}, kDefaultSongsAtOnce, &archive));
  const std::vector<SongId> ids = list.AddText(kPage1 + " " + kPage2).added;
  // The fake checks the archive after resolving and before downloading. The first song ends
  // Skipped with no download request, which is why Requests holds a single entry.
  ASSERT_TRUE(Reaches(list, ids[0], SongState::Skipped));
  EXPECT_EQ(list.Find(ids[0])->reason, kAlreadyDownloadedReason);
  ASSERT_TRUE(Reaches(list, ids[1], SongState::Done));
  // A saved song is added to the archive under its site key.
  EXPECT_TRUE(archive.Contains("9ku", kPage2 + ".mp3"));
  ASSERT_EQ(runner.Requests().size(), 1U);

  // Downloading again makes the runner bypass the archive check, and its request asks to
  // overwrite, unlike the first request.
  list.DownloadAgain({ids[0]});
  ASSERT_TRUE(Reaches(list, ids[0], SongState::Done));
  ASSERT_EQ(runner.Requests().size(), 2U);
  EXPECT_EQ(runner.Requests()[1].audioAddress, kPage1 + ".mp3");
  EXPECT_TRUE(runner.Requests()[1].overwrite);
  EXPECT_FALSE(runner.Requests()[0].overwrite);
}

TEST(DownloadListTest, ASongFromTheMainWindowKeepsItsNameAndIsNotResolvedAgain) {
  FakeSongRunner runner;
  runner.hold = false;
  DownloadList list(runner, Options("default"));
  // A song resolved in the main window carries its title, audio address, folder and chosen file
  // name. It reaches the runner as request.resolved, so the fake never calls Resolve.
  ResolvedSong resolved{kPage1, kCcc333Row, "歌", "http://m.ccc333.com/1.mp3", "chosen", "mine.mp3", {}};
  const std::optional<SongId> id = list.AddResolved(resolved);
  ASSERT_TRUE(id);
  ASSERT_TRUE(Reaches(list, *id, SongState::Done));
  // Adding the same resolved song a second time yields no id.
  EXPECT_FALSE(list.AddResolved(resolved));
  EXPECT_TRUE(runner.Resolves().empty());
  ASSERT_EQ(runner.Requests().size(), 1U);
  // The folder given with the song wins over the list's own folder.
  EXPECT_EQ(runner.Requests()[0].folder, "chosen");
  EXPECT_EQ(runner.Requests()[0].chosenName, "mine.mp3");
  EXPECT_EQ(runner.Requests()[0].playPage, kPage1);
  // The save dialog asked before replacing the file.
  EXPECT_TRUE(runner.Requests()[0].overwrite);
}

TEST(DownloadListTest, RemovingAnUnfinishedSongDeletesItsPartFile) {
  ScratchFolder scratch;
  std::filesystem::create_directories(scratch.Path());
  FakeSongRunner runner;
  DownloadList list(runner, Options(scratch.Path()));
  const std::vector<SongId> ids = list.AddText(kPage1 + " " + kPage2 + " " + kPage3).added;
  ASSERT_TRUE(runner.WaitRunning(3));
  // A song's part file is its file path with ".part" appended. The test writes each one itself,
  // because the fake writes no files here.
  const auto partOf = [&](SongId id) {
    std::filesystem::path part = list.Find(id)->file;
    return part += ".part";
  };
  std::vector<std::filesystem::path> parts;
  for (const SongId id : ids) {
    parts.push_back(partOf(id));
    std::ofstream(parts.back()) << "unfinished";
  }
  runner.Release(kPage3 + ".mp3");
  ASSERT_TRUE(Reaches(list, ids[2], SongState::Done));
  // The done song's file gets content too, so the test can later check that clearing keeps it.
  std::ofstream(list.Find(ids[2])->file) << "song";
  list.Pause({ids[1]});
  // After the pause only the first song is still running.
  ASSERT_TRUE(runner.WaitRunning(1));

  list.Remove({ids[0], ids[1]});  // one running, one paused
  ASSERT_TRUE(runner.WaitRunning(0));
  // The part files may go away after Remove returns, so their absence is polled.
  ASSERT_TRUE(Eventually([&] { return !std::filesystem::exists(parts[0]) && !std::filesystem::exists(parts[1]); }));
  EXPECT_EQ(list.Snapshot().size(), 1U);

  // Clearing drops the finished song from the list, but both its file and its part file stay on
  // disk.
  list.ClearFinished();
  EXPECT_TRUE(list.Snapshot().empty());
  EXPECT_TRUE(std::filesystem::exists(scratch.Path() / "3.html.mp3"));
  EXPECT_TRUE(std::filesystem::exists(parts[2]));  // a finished song's files are not touched
}

TEST(DownloadListTest, TellsOnceWhenEverySongStartedHasEnded) {
  FakeSongRunner runner;
  // The third page fails to resolve, so the expected tally at the end is two done and one failed.
  runner.unresolved[kPage3] = "gone";
  std::mutex mutex;
  std::vector<std::pair<std::size_t, std::size_t>> ends;
  // Atomic because the hooks fire on worker threads.
  std::atomic<int> changes = 0;
  ListHooks hooks;
  hooks.changed = [&] { ++changes; };
  hooks.allEnded = [&](std::size_t done, std::size_t failed) {
    const std::lock_guard lock(mutex);
    ends.emplace_back(done, failed);
  };
  DownloadList list(runner, {}, hooks);
  list.AddText(kPage1 + " " + kPage2 + " " + kPage3);
  // Only two downloads run; the third page failed at its resolve and never started.
  ASSERT_TRUE(runner.WaitRunning(2));
  runner.Release(kPage1 + ".mp3");
  ASSERT_TRUE(Eventually([&] { return list.Counts().done == 1; }));
  {
    const std::lock_guard lock(mutex);
    // One song is still held, so the all-ended hook must not have fired yet.
    EXPECT_TRUE(ends.empty());
  }
  runner.ReleaseAll();
  ASSERT_TRUE(Eventually([&] {
    const std::lock_guard lock(mutex);
    return !ends.empty();
  }));
  // Waits a little after the first report so that a second, duplicate report would show up in
  // ends.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const std::lock_guard lock(mutex);
  EXPECT_EQ(ends, (std::vector<std::pair<std::size_t, std::size_t>>{{2, 1}}));
  EXPECT_GT(changes.load(), 0);
}

// A runner that throws where a real one would run out of memory.
class ThrowingRunner final : public SongRunner {
 public:
  // Throws for the first two pages and saves the third at once. The list must catch the exception
  // for each song alone and use its message as the reason.
  SongResult Run(const SongRequest& request, SongEvents&) override {
    if (request.playPage == kPage1 || request.playPage == kPage2) throw std::runtime_error("std::bad_alloc");
    SongResult result;
    result.outcome = SongOutcome::Saved;
    result.file = "f.mp3";
    return result;
  }
};

TEST(DownloadListTest, ARunnerThatThrowsFailsItsSongAlone) {
  ThrowingRunner runner;
  DownloadList list(runner, {});
  const std::vector<SongId> ids = list.AddText(kPage1 + " " + kPage2 + " " + kPage3).added;
  ASSERT_TRUE(Eventually([&] { return list.Counts().done == 1 && list.Counts().failed == 2; }));
  EXPECT_EQ(list.Find(ids[0])->reason, "std::bad_alloc");
  EXPECT_EQ(list.Find(ids[1])->reason, "std::bad_alloc");
  EXPECT_EQ(list.Find(ids[2])->state, SongState::Done);
}

// A runner whose download reports many small steps as fast as it can.
class ChattyRunner final : public SongRunner {
 public:
  SongResult Run(const SongRequest&, SongEvents& events) override {
    // Sends twenty thousand progress events with no pause between them, so changes arrive far
    // faster than the save interval.
    for (std::uint64_t bytes = 1; bytes <= 20000; ++bytes) events.Downloading({"f.mp3", bytes, 20000});
    SongResult result;
    result.outcome = SongOutcome::Saved;
    result.file = "f.mp3";
    return result;
  }
};

TEST(DownloadListTest, SavesAFewTimesASecondAtMostAndOnceMoreOnClosing) {
  ChattyRunner runner;
  std::mutex mutex;
  std::vector<std::vector<Song>> saves;
  ListHooks hooks;
  // Saves are limited to one per 100 ms.
  hooks.saveInterval = std::chrono::milliseconds(100);
  hooks.save = [&](const std::vector<Song>& songs) {
    const std::lock_guard lock(mutex);
    saves.push_back(songs);
  };
  const auto start = std::chrono::steady_clock::now();
  {
    DownloadList list(runner, {}, hooks);
    const SongId id = list.AddText(kPage1).added.at(0);
    ASSERT_TRUE(Reaches(list, id, SongState::Done));
  }
  const auto spent = std::chrono::steady_clock::now() - start;
  const std::lock_guard lock(mutex);
  // One save an interval, the first at once, and the last on closing.
  EXPECT_LE(saves.size(), static_cast<std::size_t>(spent / hooks.saveInterval) + 2);
  ASSERT_FALSE(saves.empty());
  ASSERT_EQ(saves.back().size(), 1U);
  // The save on closing sees the ended song Done with all 20000 bytes.
  EXPECT_EQ(saves.back()[0].state, SongState::Done);
  EXPECT_EQ(saves.back()[0].bytes, 20000U);
}

TEST(DownloadListTest, ClosingLeavesRunningSongsAsTheyWereForTheNextStart) {
  FakeSongRunner runner;
  std::vector<Song> saved;
  ListHooks hooks;
  // Each save replaces the copy, so after the block it holds the last save, the one on closing.
  hooks.save = [&](const std::vector<Song>& songs) { saved = songs; };
  {
    DownloadList list(runner, Options({}, 1), hooks);
    const std::vector<SongId> ids = list.AddText(kPage1 + " " + kPage2 + " " + kPage3).added;
    ASSERT_TRUE(runner.WaitRunning(1));
    // The third song is paused while it is still queued.
    list.Pause({ids[2]});
  }
  ASSERT_EQ(saved.size(), 3U);
  // The running song is saved as Downloading with its bytes so far, not as paused, so the next
  // start resumes it.
  EXPECT_EQ(saved[0].state, SongState::Downloading);
  EXPECT_EQ(saved[0].bytes, FakeSongRunner::kFirstBytes);
  EXPECT_EQ(saved[1].state, SongState::Queued);
  EXPECT_EQ(saved[2].state, SongState::Paused);
}

TEST(DownloadListTest, RestoredSongsGoOnOrKeepTheirState) {
  // Every restored song has 500 bytes and the same site key. An audio address marks it as already
  // resolved.
  const auto song = [](std::string page, SongState state, std::string audio = {}) {
    Song restored;
    restored.playPage = std::move(page);
    restored.siteKey = "ccc333";
    restored.state = state;
    restored.audioAddress = std::move(audio);
    restored.bytes = 500;
    return restored;
  };
  FakeSongRunner runner;
  DownloadList list(runner, {});
  list.Restore({song("http://www.ccc333.com/dj/q.htm", SongState::Queued),
                song("http://www.ccc333.com/dj/r.htm", SongState::Resolving),
                song("http://www.ccc333.com/dj/d.htm", SongState::Downloading, "http://m.ccc333.com/d.mp3"),
                song("http://www.ccc333.com/dj/p.htm", SongState::Paused, "http://m.ccc333.com/p.mp3"),
                song("http://www.ccc333.com/dj/o.htm", SongState::Done, "http://m.ccc333.com/o.mp3"),
                song("http://www.ccc333.com/dj/f.htm", SongState::Failed),
                song("http://www.ccc333.com/dj/s.htm", SongState::Skipped, "http://m.ccc333.com/s.mp3")});
  // Three run: the queued and resolving pages after a resolve, and the downloading one directly.
  // The paused and ended songs do not run.
  ASSERT_TRUE(runner.WaitRunning(3));
  // The download under way goes on without a new resolve; the other two
  // are resolved first, on two workers at once, so in either order.
  std::vector<std::string> resolved = runner.Resolves();
  std::sort(resolved.begin(), resolved.end());
  EXPECT_EQ(resolved, (std::vector<std::string>{"http://www.ccc333.com/dj/q.htm", "http://www.ccc333.com/dj/r.htm"}));
  runner.ReleaseAll();
  ASSERT_TRUE(Eventually([&] { return list.Counts().done == 4; }));
  std::vector<SongState> states;
  for (const Song& restored : list.Snapshot()) states.push_back(restored.state);
  // Queued, resolving and downloading songs all end Done, next to the one restored as Done; the
  // paused, failed and skipped songs keep their states.
  EXPECT_EQ(states, (std::vector<SongState>{SongState::Done, SongState::Done, SongState::Done, SongState::Paused,
                                            SongState::Done, SongState::Failed, SongState::Skipped}));
  EXPECT_EQ(list.Counts().total, 7U);
  EXPECT_EQ(list.Counts().failed, 1U);
}

}  // namespace
}  // namespace tunelark
