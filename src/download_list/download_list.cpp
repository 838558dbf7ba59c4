/*
 * Keeps the songs in a std::list of entries, with an index by id and a set of play-page keys that
 * stops duplicates, all behind one mutex. kMaxSongsAtOnce worker threads wait on `work_` and take
 * the first queued entry while fewer than songsAtOnce run. RunSong releases the lock while the
 * runner works, and SongNews writes the runner's news into the entry under the lock. Hook calls
 * are gathered in a Due while the lock is held and made by Call after it is released. A saver
 * thread waits on `saving_` for the dirty flag and passes snapshots to the save hook, with at
 * least saveInterval between them.
 */
#include "download_list/download_list.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "text/code_page.h"
#include "text/utf8_path.h"

#include "net/addresses_in_text.h"
#include "download_list/list_texts.h"
#include "resolver/site_of_address.h"
#include "download/download_limits.h"
#include "resolver/site_table.h"

namespace tunelark {
namespace {

// With no file yet there is no FILE.part either; remove errors, such as a missing file, are
// ignored.
void DeleteUnfinished(const std::filesystem::path& file) {
  if (file.empty()) return;
  std::filesystem::path part = file;
  part += std::filesystem::path(std::string(kPartSuffix));
  std::error_code ignored;
  std::filesystem::remove(part, ignored);
}

bool Finished(SongState state) { return state == SongState::Done || state == SongState::Skipped; }

}  // namespace

DownloadList::DownloadList(SongRunner& runner, ListOptions options, ListHooks hooks)
    : runner_(runner), options_(std::move(options)), hooks_(std::move(hooks)) {
  // The clamp keeps the limit within kMinSongsAtOnce to kMaxSongsAtOnce.
  options_.songsAtOnce = std::clamp(options_.songsAtOnce, kMinSongsAtOnce, kMaxSongsAtOnce);
  // All kMaxSongsAtOnce workers start whatever songsAtOnce is, so SetSongsAtOnce can raise the
  // limit without new threads; NextQueuedLocked enforces the current limit.
  for (int i = 0; i < kMaxSongsAtOnce; ++i) workers_.emplace_back([this] { Work(); });
  if (hooks_.save) saver_ = std::thread([this] { SaveLoop(); });
}

DownloadList::~DownloadList() {
  {
    const std::lock_guard lock(mutex_);
    closing_ = true;
    // Setting cancel makes each running song's Cancelled() return true, so the runner can stop.
    for (Entry& entry : entries_) entry.cancel = true;
  }
  work_.notify_all();
  saving_.notify_all();
  // The workers are joined before the last save, so the snapshot no longer changes under it.
  for (std::thread& worker : workers_) worker.join();
  if (saver_.joinable()) saver_.join();
  if (hooks_.save) hooks_.save(Snapshot());
}

// --- adding -------------------------------------------------------------

DownloadList::Entry& DownloadList::AppendLocked(Song song) {
  // Ids count up from 1 and are never reused within one list.
  song.id = nextId_++;
  entries_.emplace_back();
  Entry& entry = entries_.back();
  entry.song = std::move(song);
  // std::list iterators stay valid while other entries are added or erased, so the index can hold
  // them.
  index_[entry.song.id] = std::prev(entries_.end());
  pages_.insert(SongAddressKey(entry.song.playPage));
  return entry;
}

bool DownloadList::ListedLocked(std::string_view playPage) const {
  return pages_.contains(SongAddressKey(playPage));
}

AddResult DownloadList::AddText(std::string_view text) {
  PastedAddresses pasted = AddressesInText(text);
  AddResult result;
  result.skipped = pasted.duplicates;
  Due due;
  {
    const std::lock_guard lock(mutex_);
    for (std::string& address : pasted.addresses) {
      // Addresses already listed add to `skipped`, just like the repeats that AddressesInText
      // counted.
      if (ListedLocked(address)) {
        ++result.skipped;
        continue;
      }
      Song song;
      song.folder = options_.folder;
      // An address of no known site goes to the generic finder.
      song.siteKey = SiteOfAddress(address).value_or(SongSite::Finder()).Key();
      song.playPage = std::move(address);
      result.added.push_back(AppendLocked(std::move(song)).song.id);
    }
    // The hooks are due only if something was added.
    if (!result.added.empty()) TouchLocked(due);
  }
  work_.notify_all();
  // Workers are woken and the hooks called only after the lock is released, so a hook may call
  // back into the list.
  Call(due);
  return result;
}

std::optional<SongId> DownloadList::AddResolved(ResolvedSong resolved) {
  Due due;
  SongId id = 0;
  {
    const std::lock_guard lock(mutex_);
    if (ListedLocked(resolved.playPage)) return std::nullopt;
    Song song;
    song.playPage = std::move(resolved.playPage);
    if (resolved.finder) {
      song.siteKey = SongSite::Finder().Key();
    } else if (const auto site = SongSite::OfRow(resolved.siteRow)) {
      song.siteKey = site->Key();
    } else {
      song.state = SongState::Failed;
      song.reason = kUnsupportedSiteReason;
    }
    song.title = std::move(resolved.title);
    song.audioAddress = std::move(resolved.audioAddress);
    song.folder = resolved.folder.empty() ? options_.folder : std::move(resolved.folder);
    song.chosenName = std::move(resolved.chosenName);
    song.format = resolved.format;
    id = AppendLocked(std::move(song)).song.id;
    TouchLocked(due);
  }
  work_.notify_all();
  Call(due);
  return id;
}

void DownloadList::Restore(std::vector<Song> songs) {
  Due due;
  {
    const std::lock_guard lock(mutex_);
    for (Song& song : songs) {
      // AppendLocked records each key, so a play page repeated within `songs` is also kept only
      // once.
      if (ListedLocked(song.playPage)) continue;
      // A song cut off under way starts over as queued: a download goes on
      // from its FILE.part, a resolve is run again.
      // One cut off while converting starts that again from its download.
      if (song.state == SongState::Resolving || song.state == SongState::Downloading ||
          song.state == SongState::Converting) {
        song.state = SongState::Queued;
      }
      // A speed or conversion share from before the restart means nothing now.
      song.bytesPerSecond = 0;
      song.converted = 0;
      AppendLocked(std::move(song));
    }
    TouchLocked(due);
  }
  work_.notify_all();
  Call(due);
}

// --- changes by the user --------------------------------------------------

DownloadList::Entry* DownloadList::FindLocked(SongId id) {
  const auto found = index_.find(id);
  // An entry marked removed stays in the index until its worker erases it, but it is hidden here.
  if (found == index_.end() || found->second->removed) return nullptr;
  return &*found->second;
}

template <class Change>
void DownloadList::ForEach(const std::vector<SongId>& ids, Change change) {
  Due due;
  {
    const std::lock_guard lock(mutex_);
    for (const SongId id : ids) {
      // Unknown and removed ids are passed over without a word.
      if (Entry* entry = FindLocked(id)) change(*entry);
    }
    TouchLocked(due);
  }
  work_.notify_all();
  Call(due);
}

namespace {

// A failed song starts again from its play page, since an audio address
// that failed may have expired; one of no known site stays failed.
void Requeue(Song& song) {
  if (song.state == SongState::Failed) {
    // An empty siteKey marks a song of no known site: it keeps its failed state and its reason.
    if (song.siteKey.empty()) return;
    song.audioAddress.clear();
    song.notices.clear();
    // A download that did not convert is fetched anew, in its place.
    if (song.downloaded) {
      song.downloaded = false;
      // `again` makes RequestOfLocked set overwrite and fetchArchived, so the fresh download
      // replaces the old file.
      song.again = true;
    }
  }
  // A paused song only gets this part: its reason cleared and its state queued.
  song.reason.clear();
  song.state = SongState::Queued;
}

}  // namespace

void DownloadList::Start(const std::vector<SongId>& ids) {
  ForEach(ids, [](Entry& entry) {
    if (entry.song.state == SongState::Paused || entry.song.state == SongState::Failed) Requeue(entry.song);
  });
}

void DownloadList::Pause(const std::vector<SongId>& ids) {
  ForEach(ids, [](Entry& entry) {
    if (!IsActive(entry.song.state)) return;
    entry.song.state = SongState::Paused;
    entry.song.bytesPerSecond = 0;
    // A running song keeps the Paused state given here, because EndSongLocked leaves the state of
    // a cancelled song alone.
    if (entry.busy) entry.cancel = true;
  });
}

void DownloadList::Retry(const std::vector<SongId>& ids) {
  ForEach(ids, [](Entry& entry) {
    if (entry.song.state == SongState::Failed) Requeue(entry.song);
  });
}

void DownloadList::RetryAllFailed() {
  // The ids are gathered first because Retry takes the lock itself, and std::mutex cannot be
  // locked twice by one thread.
  std::vector<SongId> failed;
  {
    const std::lock_guard lock(mutex_);
    for (const Entry& entry : entries_) {
      if (!entry.removed && entry.song.state == SongState::Failed) failed.push_back(entry.song.id);
    }
  }
  Retry(failed);
}

void DownloadList::DownloadAgain(const std::vector<SongId>& ids) {
  ForEach(ids, [](Entry& entry) {
    // Only Done and Skipped songs count; any other state is left as it is.
    if (!Finished(entry.song.state)) return;
    entry.song.again = true;
    entry.song.downloaded = false;
    entry.song.reason.clear();
    entry.song.bytes = 0;
    entry.song.state = SongState::Queued;
  });
}

void DownloadList::EraseLocked(Entry& entry) {
  const SongId id = entry.song.id;
  const auto at = index_.at(id);
  index_.erase(id);
  pages_.erase(SongAddressKey(entry.song.playPage));
  // The list element goes last, since `entry` is that element; the reference dangles afterwards.
  entries_.erase(at);
}

void DownloadList::Remove(const std::vector<SongId>& ids) {
  ForEach(ids, [this](Entry& entry) {
    // A worker still holds a reference to a busy entry, so it is only marked here; Work erases it
    // once RunSong returns.
    if (entry.busy) {
      // Its worker deletes FILE.part once the transfer has let go of it.
      entry.removed = true;
      entry.cancel = true;
      return;
    }
    // A finished song's file stays; only an unfinished one loses its FILE.part.
    if (!Finished(entry.song.state)) DeleteUnfinished(entry.song.file);
    EraseLocked(entry);
  });
}

void DownloadList::ClearFinished() {
  Due due;
  {
    const std::lock_guard lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end();) {
      // The iterator moves on before the entry may be erased, so it never points at an erased
      // element.
      Entry& entry = *it++;
      if (!entry.removed && !entry.busy && Finished(entry.song.state)) EraseLocked(entry);
    }
    TouchLocked(due);
  }
  // Nothing was queued, so no worker needs waking.
  Call(due);
}

void DownloadList::SetSongsAtOnce(int count) {
  {
    const std::lock_guard lock(mutex_);
    options_.songsAtOnce = std::clamp(count, kMinSongsAtOnce, kMaxSongsAtOnce);
  }
  // Idle workers are woken so that a raised limit is used at once.
  work_.notify_all();
}

void DownloadList::SetFolder(std::filesystem::path folder) {
  const std::lock_guard lock(mutex_);
  // This takes effect for songs whose request is built after it; it does not mark the list as
  // changed.
  options_.folder = std::move(folder);
}

void DownloadList::SetNameTemplate(std::string nameTemplate) {
  const std::lock_guard lock(mutex_);
  options_.nameTemplate = std::move(nameTemplate);
}

void DownloadList::SetFinish(SongAudioChoice finish) {
  const std::lock_guard lock(mutex_);
  finish_ = finish;
}

// --- reading --------------------------------------------------------------

std::vector<Song> DownloadList::SnapshotLocked() const {
  std::vector<Song> songs;
  songs.reserve(entries_.size());
  for (const Entry& entry : entries_) {
    // Entries waiting for their worker to let go are left out.
    if (!entry.removed) songs.push_back(entry.song);
  }
  return songs;
}

std::vector<Song> DownloadList::Snapshot() const {
  const std::lock_guard lock(mutex_);
  return SnapshotLocked();
}

std::optional<Song> DownloadList::Find(SongId id) const {
  const std::lock_guard lock(mutex_);
  const auto found = index_.find(id);
  if (found == index_.end() || found->second->removed) return std::nullopt;
  return found->second->song;
}

ListCounts DownloadList::Counts() const {
  const std::lock_guard lock(mutex_);
  ListCounts counts;
  for (const Entry& entry : entries_) {
    if (entry.removed) continue;
    ++counts.total;
    switch (entry.song.state) {
      case SongState::Resolving:
      case SongState::Downloading:
      case SongState::Converting: ++counts.downloading; break;
      case SongState::Queued: ++counts.queued; break;
      case SongState::Done: ++counts.done; break;
      case SongState::Failed: ++counts.failed; break;
      case SongState::Paused:
      // Paused and skipped songs count only toward the total.
      case SongState::Skipped: break;
    }
  }
  return counts;
}

// --- hooks ----------------------------------------------------------------

void DownloadList::TouchLocked(Due& due) {
  // Every change marks the list dirty and wakes the saver.
  due.changed = true;
  dirty_ = true;
  saving_.notify_one();
}

// A song's run has ended (or a running one was removed: nullptr). When no
// song is left to run, the ones that ended since the last time are told of.
void DownloadList::EndedLocked(const Entry* entry, Due& due) {
  if (entry != nullptr && entry->song.state == SongState::Done) ++endedDone_;
  if (entry != nullptr && entry->song.state == SongState::Failed) ++endedFailed_;
  // A busy entry, removed or not, or any listed active song keeps the tally open.
  const bool anyLeft = std::any_of(entries_.begin(), entries_.end(), [](const Entry& other) {
    return other.busy || (!other.removed && IsActive(other.song.state));
  });
  // Example: two songs start, the first is saved and the second fails; after the first ends one is
  // still busy, after the second none is, so allEnded gets (1, 1) and the counts start again from
  // zero.
  if (!anyLeft && endedDone_ + endedFailed_ > 0) {
    due.allEnded.emplace(endedDone_, endedFailed_);
    endedDone_ = endedFailed_ = 0;
  }
}

void DownloadList::Call(const Due& due) {
  if (due.changed && hooks_.changed) hooks_.changed();
  if (due.allEnded && hooks_.allEnded) hooks_.allEnded(due.allEnded->first, due.allEnded->second);
}

// --- the workers --------------------------------------------------------

DownloadList::Entry* DownloadList::NextQueuedLocked() {
  // The first queued entry in list order, and none while running_ has reached the limit.
  if (running_ >= options_.songsAtOnce) return nullptr;
  for (Entry& entry : entries_) {
    if (!entry.busy && !entry.removed && entry.song.state == SongState::Queued) return &entry;
  }
  return nullptr;
}

void DownloadList::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    Entry* entry = nullptr;
    // The predicate stores the entry it found, so `entry` is set whenever the wait returns with
    // closing_ false.
    work_.wait(lock, [&] { return closing_ || (entry = NextQueuedLocked()) != nullptr; });
    // Once closing, queued entries are never started.
    if (closing_) return;
    entry->busy = true;
    entry->cancel = false;
    ++running_;
    RunSong(*entry, lock);
    --running_;
    entry->busy = false;
    Due due;
    // Removed while it ran: its FILE.part and its entry are dealt with here, since Remove could
    // not do it.
    if (entry->removed) {
      if (!Finished(entry->song.state)) DeleteUnfinished(entry->song.file);
      EraseLocked(*entry);
      // While closing, no allEnded is reported.
      if (!closing_) EndedLocked(nullptr, due);
    } else if (!closing_) {
      entry->song.bytesPerSecond = 0;
      EndedLocked(entry, due);
    }
    TouchLocked(due);
    lock.unlock();
    // running_ went down, so another worker may now take a queued song.
    work_.notify_all();
    Call(due);
    lock.lock();
  }
}

// What a song's path tells, turned into the song's state as it goes; on the
// worker's thread, the list's lock taken for each piece of news.
class DownloadList::SongNews final : public SongEvents {
 public:
  SongNews(DownloadList& list, Entry& entry, std::filesystem::path folder)
      : list_(list), entry_(entry), folder_(std::move(folder)) {}

  // Each piece of news goes through Set, which ignores it once the song is stopped.
  void Resolving() override { Set([](Song& song) { song.state = SongState::Resolving; }); }

  void Resolved(const Resolution& resolution) override {
    Set([&](Song& song) {
      song.title = DisplayUtf8(resolution.title);
      song.notices.clear();
      for (const ResolveNotice& notice : resolution.notices) {
        song.notices.push_back({DisplayUtf8(notice.text), notice.title ? DisplayUtf8(*notice.title) : std::string()});
      }
      // Title and notices are kept even when nothing was found; the state then stays Resolving.
      if (!resolution.Found()) return;
      song.audioAddress = resolution.audioAddress;
      song.state = SongState::Downloading;
    });
  }

  void Downloading(const DownloadProgress& update) override {
    Due due;
    {
      const std::lock_guard lock(list_.mutex_);
      Song& song = entry_.song;
      // A song paused or removed meanwhile keeps its state, yet its file, bytes and total are
      // still recorded.
      if (song.state != SongState::Downloading && !Stopped()) {
        song.state = SongState::Downloading;
        song.bytesPerSecond = 0;
        entry_.sampled = false;
        due.changed = true;
      }
      song.file = folder_ / Utf8Path(update.fileName);
      song.bytes = update.bytes;
      song.total = update.total;
      const auto now = std::chrono::steady_clock::now();
      // The first update sets the sample point; once kSpeedWindow has passed, the speed is the
      // growth divided by the seconds spent: 1,000,000 more bytes over 2.0 s gives 500,000 bytes
      // per second.
      if (!entry_.sampled) {
        entry_.sampled = true;
        entry_.sampleTime = now;
        entry_.sampleBytes = update.bytes;
      } else if (now - entry_.sampleTime >= kSpeedWindow) {
        const std::chrono::duration<double> spent = now - entry_.sampleTime;
        song.bytesPerSecond = static_cast<std::uint64_t>(
            static_cast<double>(update.bytes - std::min(update.bytes, entry_.sampleBytes)) / spent.count());
        entry_.sampleTime = now;
        entry_.sampleBytes = update.bytes;
      }
      // Progress always marks the list dirty for the saver, but it calls the changed hook only
      // when a notice is due.
      if (list_.ProgressNoticeDueLocked()) due.changed = true;
      if (due.changed) list_.TouchLocked(due);
    }
    list_.Call(due);
  }

  // The download is complete and waits to be converted: should the program
  // stop meanwhile, its next start converts it without fetching it again.
  void Downloaded(const std::filesystem::path& file) override {
    Set([&](Song& song) {
      song.file = file;
      song.downloaded = true;
      song.again = false;
      // When the total is known, the bytes are shown as complete.
      if (song.total) song.bytes = *song.total;
      song.state = SongState::Converting;
      song.converted = 0;
      song.bytesPerSecond = 0;
    });
  }

  void Finishing(double share) override {
    Due due;
    {
      const std::lock_guard lock(list_.mutex_);
      Song& song = entry_.song;
      if (song.state != SongState::Converting && !Stopped()) {
        song.state = SongState::Converting;
        song.bytesPerSecond = 0;
        due.changed = true;
      }
      // The clamp keeps the share the runner reports within 0 to 1.
      song.converted = std::clamp(share, 0.0, 1.0);
      if (list_.ProgressNoticeDueLocked()) due.changed = true;
      if (due.changed) list_.TouchLocked(due);
    }
    list_.Call(due);
  }

  // The list's closing cancels every song too.
  bool Cancelled() override { return entry_.cancel.load(); }

 private:
  // Paused or removed meanwhile: the canceller gave the song its state.
  bool Stopped() const { return entry_.cancel.load() || list_.closing_; }

  template <class Change>
  void Set(Change change) {
    Due due;
    {
      const std::lock_guard lock(list_.mutex_);
      // A stopped song takes no news and causes no hook call.
      if (Stopped()) return;
      change(entry_.song);
      list_.TouchLocked(due);
    }
    list_.Call(due);
  }

  DownloadList& list_;
  Entry& entry_;
  const std::filesystem::path folder_;  // where the song's file goes
};

SongRequest DownloadList::RequestOfLocked(const Song& song) const {
  SongRequest request;
  request.playPage = song.playPage;
  // A key of no known site falls back to the generic finder.
  request.site = SongSite::OfKey(song.siteKey).value_or(SongSite::Finder());
  // A known audio address goes along, so RunSong starts the song as Downloading rather than
  // Resolving.
  if (!song.audioAddress.empty()) request.resolved = ResolvedSongAddress{song.title, song.audioAddress};
  request.folder = song.folder.empty() ? options_.folder : song.folder;
  request.chosenName = song.chosenName;
  request.nameTemplate = options_.nameTemplate;
  // A download again, or a name the user chose, replaces an existing file.
  request.overwrite = song.again || !song.chosenName.empty();
  SongAudioChoice finish = finish_;
  // A song's own format overrides only the format of the list's finish setting.
  if (song.format) finish.format = *song.format;
  request.finish = AudioRequestOf(finish);
  // A download that was to be finished goes on from its file, unless the
  // file has gone since.
  if (song.downloaded) request.downloaded = song.file;
  request.archive = options_.archive;
  request.fetchArchived = song.again;
  return request;
}

// Runs with the lock held, letting go of it while the runner works. A song
// cancelled meanwhile keeps the state the canceller gave it; one cut off by
// the list's closing keeps the state it was in.
void DownloadList::RunSong(Entry& entry, std::unique_lock<std::mutex>& lock) {
  Song& song = entry.song;
  // The request is built while the lock is held, so later option changes do not touch a running
  // song.
  const SongRequest request = RequestOfLocked(song);
  song.state = request.resolved ? SongState::Downloading : SongState::Resolving;
  song.bytesPerSecond = 0;
  song.converted = 0;
  entry.sampled = false;
  Due started;
  TouchLocked(started);
  lock.unlock();
  Call(started);
  SongNews news(*this, entry, request.folder);
  SongResult result;
  // Only std::exception is caught; this song fails and the worker goes on.
  try {
    result = runner_.Run(request, news);
  } catch (const std::exception& error) {
    // Out of memory, as a rule: this song fails, the others go on.
    result.outcome = SongOutcome::Failed;
    result.reason = error.what();
  }
  lock.lock();
  EndSongLocked(entry, std::move(result));
}

void DownloadList::EndSongLocked(Entry& entry, SongResult result) {
  Song& song = entry.song;
  // A conversion stopped or failed leaves the whole download to go on from.
  if (!result.downloaded.empty()) {
    song.downloaded = true;
    song.file = result.downloaded;
  }
  song.converted = 0;
  for (std::string& warning : result.warnings) song.notices.push_back({std::move(warning), {}});
  // Cancelled, paused, removed or closing: the state stays as the canceller or the news left it.
  if (result.outcome == SongOutcome::Cancelled || entry.cancel.load() || closing_) return;
  switch (result.outcome) {
    case SongOutcome::Resolved:
    // Resolved leaves the state as the news last set it.
    case SongOutcome::Cancelled: return;
    case SongOutcome::Saved:
    case SongOutcome::Kept:
      song.state = SongState::Done;
      song.again = false;
      // Clearing these means a later Start or Retry does not reuse the download.
      song.downloaded = false;
      if (!result.file.empty()) song.file = result.file;
      if (song.total) song.bytes = *song.total;
      if (result.outcome == SongOutcome::Kept) song.notices.push_back({std::string(kKeptFileNotice), {}});
      return;
    case SongOutcome::Archived:
      song.state = SongState::Skipped;
      song.reason = kAlreadyDownloadedReason;
      return;
    case SongOutcome::Unfinished:
      // The download stays under its own name as it came; a retry fetches
      // it anew.
      song.downloaded = true;
      if (!result.file.empty()) song.file = result.file;
      song.state = SongState::Failed;
      song.reason = std::move(result.reason);
      return;
    case SongOutcome::Failed:
      song.state = SongState::Failed;
      song.reason = std::move(result.reason);
      return;
  }
}

bool DownloadList::ProgressNoticeDueLocked() {
  dirty_ = true;
  saving_.notify_one();
  const auto now = std::chrono::steady_clock::now();
  // lastProgressNotice_ moves only when a notice is given, so progress calls the changed hook at
  // most once per kProgressNoticeInterval.
  if (now - lastProgressNotice_ < kProgressNoticeInterval) return false;
  lastProgressNotice_ = now;
  return true;
}

// --- the state file -----------------------------------------------------

void DownloadList::SaveLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    saving_.wait(lock, [&] { return closing_ || dirty_; });
    if (closing_) return;
    // The flag is cleared before the snapshot, so a change made during the save sets it again and
    // leads to another save.
    dirty_ = false;
    const std::vector<Song> songs = SnapshotLocked();
    lock.unlock();
    // The save hook runs without the lock, so the workers are not held up by the disk.
    hooks_.save(songs);
    lock.lock();
    // The saver waits out saveInterval before it looks at the flag again; closing ends the wait
    // early, and the destructor makes the last save.
    saving_.wait_for(lock, hooks_.saveInterval, [&] { return closing_; });
  }
}

}  // namespace tunelark
