// The download list: songs added from pasted text or from the main window,
// resolved and downloaded in the background, at most a few at once, paused,
// resumed and retried, with the state file kept up to date. Every member may
// be called from any thread; the hooks are called on the list's threads (or
// the caller's), never with the list locked, so a window hands them on to
// its own thread and reads Snapshot() there. A hook must not wait for the
// thread that destroys the list: the destructor waits for the list's
// threads.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "download_list/list_limits.h"
#include "download_list/song.h"
#include "download_list/song_format.h"
#include "download_list/song_runner.h"
#include "song/download_archive.h"
#include "song/output_template.h"

namespace tunelark {

struct ListHooks {
  // Something in the list changed. Progress alone calls it at most every
  // kProgressNoticeInterval.
  std::function<void()> changed;
  // Every song that was started has ended: how many were saved and how
  // many failed since the last call.
  std::function<void(std::size_t done, std::size_t failed)> allEnded;
  // Writes the list to the state file; called on a thread of the list at
  // most once every `saveInterval`, and a last time when the list closes.
  std::function<void(const std::vector<Song>&)> save;
  std::chrono::milliseconds saveInterval{kStateSaveInterval};
};

struct ListOptions {
  std::filesystem::path folder;  // for songs added without one
  std::string nameTemplate{kDefaultOutputTemplate};
  int songsAtOnce = kDefaultSongsAtOnce;
  // Lists the songs downloaded before; nullptr keeps no history.
  DownloadArchive* archive = nullptr;
};

// A song that the main window resolved already.
struct ResolvedSong {
  std::string playPage;
  int siteRow = -1;
  std::string title;  // UTF-8
  std::string audioAddress;
  std::filesystem::path folder;  // empty: the list's folder
  std::string chosenName;        // empty: from the file name template
  std::optional<SongFormat> format;  // empty: the list's setting
  bool finder = false;  // found by the generic finder; `siteRow` is then not read
};

struct AddResult {
  std::vector<SongId> added;
  std::size_t skipped = 0;  // repeats in the text and songs listed already
};

// For the status line.
struct ListCounts {
  std::size_t total = 0;
  std::size_t downloading = 0;  // resolving, downloading or converting
  std::size_t queued = 0;
  std::size_t done = 0;
  std::size_t failed = 0;
};

class DownloadList {
 public:
  DownloadList(SongRunner& runner, ListOptions options, ListHooks hooks = {});
  // Stops every song at once, leaving it in the state it had (so that the
  // state file resumes it), and saves the list a last time.
  ~DownloadList();
  DownloadList(const DownloadList&) = delete;
  DownloadList& operator=(const DownloadList&) = delete;

  // Every address in the text, each a queued song, or a failed one for an
  // address of no known site.
  AddResult AddText(std::string_view text);
  // Nothing when its play page is in the list already.
  std::optional<SongId> AddResolved(ResolvedSong song);
  // Songs read back from the state file, after those listed: the ones that
  // were under way go on, the others keep their state.
  void Restore(std::vector<Song> songs);

  // Paused and failed songs queued again; a failed one is resolved afresh.
  void Start(const std::vector<SongId>& ids);
  // Queued and running songs paused; a download keeps its FILE.part.
  void Pause(const std::vector<SongId>& ids);
  // Failed songs queued again.
  void Retry(const std::vector<SongId>& ids);
  void RetryAllFailed();
  // Songs skipped as downloaded before, or done, downloaded anew, replacing
  // the file.
  void DownloadAgain(const std::vector<SongId>& ids);
  // Out of the list; an unfinished song's FILE.part is deleted.
  void Remove(const std::vector<SongId>& ids);
  // Done and skipped songs out of the list; their files stay.
  void ClearFinished();

  void SetSongsAtOnce(int count);  // kept within 1 to kMaxSongsAtOnce
  void SetFolder(std::filesystem::path folder);
  void SetNameTemplate(std::string nameTemplate);
  // What becomes of each downloaded song without a format of its own, for
  // the songs that begin their download from now on; at first nothing.
  void SetFinish(SongAudioChoice finish);

  std::vector<Song> Snapshot() const;
  std::optional<Song> Find(SongId id) const;
  ListCounts Counts() const;

 private:
  struct Entry {
    Song song;
    bool busy = false;     // a worker has it
    bool removed = false;  // out of the list once its worker lets go
    CancelFlag cancel{false};
    std::chrono::steady_clock::time_point sampleTime;
    std::uint64_t sampleBytes = 0;
    bool sampled = false;
  };
  using Entries = std::list<Entry>;

  Entry* FindLocked(SongId id);
  Entry* NextQueuedLocked();
  Entry& AppendLocked(Song song);
  bool ListedLocked(std::string_view playPage) const;
  std::vector<Song> SnapshotLocked() const;
  void EraseLocked(Entry& entry);
  // The hooks to call once the lock is released.
  struct Due {
    bool changed = false;
    std::optional<std::pair<std::size_t, std::size_t>> allEnded;
  };
  void TouchLocked(Due& due);
  void EndedLocked(const Entry* entry, Due& due);
  void Call(const Due& due);
  template <class Change>
  void ForEach(const std::vector<SongId>& ids, Change change);

  void Work();
  void RunSong(Entry& entry, std::unique_lock<std::mutex>& lock);
  SongRequest RequestOfLocked(const Song& song) const;
  void EndSongLocked(Entry& entry, SongResult result);
  // Progress of a running song noted; true when the window is due a word.
  bool ProgressNoticeDueLocked();
  class SongNews;
  void SaveLoop();

  SongRunner& runner_;
  ListOptions options_;
  SongAudioChoice finish_;
  const ListHooks hooks_;

  mutable std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable saving_;
  Entries entries_;
  std::unordered_map<SongId, Entries::iterator> index_;
  // SongAddressKey of every play page listed, so that none is added twice.
  std::unordered_set<std::string> pages_;
  SongId nextId_ = 1;
  int running_ = 0;
  bool closing_ = false;
  bool dirty_ = false;
  std::size_t endedDone_ = 0;
  std::size_t endedFailed_ = 0;
  std::chrono::steady_clock::time_point lastProgressNotice_;

  std::vector<std::thread> workers_;
  std::thread saver_;
};

}  // namespace tunelark
