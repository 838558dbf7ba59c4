// A runner for the download list's tests: no network, each download held
// until the test lets it end, each finishing held likewise, and a record of
// what the list asked for.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "download_list/song_format.h"
#include "download_list/song_runner.h"
#include "song/download_archive.h"

namespace tunelark::testing {

class FakeSongRunner final : public SongRunner {
 public:
  // Bytes a held download reports before it waits.
  static constexpr std::uint64_t kFirstBytes = 500;
  static constexpr std::uint64_t kSongBytes = 2000;

  // Play pages whose resolve finds nothing, with the reason it gives.
  std::map<std::string, std::string> unresolved;
  // While set, every download waits for Release (or a cancel).
  bool hold = true;
  // Set, a saved download leaves its bytes in its file, as a real one does.
  bool writeFiles = false;
  // While set, every finishing waits for ReleaseFinish (or a cancel) after
  // telling that half is done.
  bool holdFinish = true;
  // Audio addresses whose download does not play: their finishing fails.
  std::set<std::string> unplayable;

  // What the list asked to download or finish, as the tests read it back.
  struct Asked {
    std::string playPage;
    std::string siteKey;
    std::string title;  // UTF-8
    std::string audioAddress;
    std::filesystem::path folder;
    std::string chosenName;
    bool overwrite = false;
    SongAudioChoice finish;
  };

  // The song's path, played out by hand: resolved at once (or not at all for
  // the pages of `unresolved`), downloaded as held, finished as held.
  SongResult Run(const SongRequest& request, SongEvents& events) override {
    SongResult result;
    if (request.resolved) {
      result.title = request.resolved->title;
      result.audioAddress = request.resolved->audioAddress;
    } else if (!Resolve(request, events, result)) {
      return result;
    }
    std::error_code error;
    if (!request.downloaded.empty() && std::filesystem::is_regular_file(request.downloaded, error)) {
      result.file = request.downloaded;
    } else if (!request.fetchArchived && request.archive != nullptr &&
               request.archive->Contains(request.site.Key(), result.audioAddress)) {
      result.outcome = SongOutcome::Archived;
      return result;
    } else if (!Download(request, events, result)) {
      return result;
    }
    if (request.finish.Any()) Finish(request, events, result);
    else result.outcome = SongOutcome::Saved;
    if (request.archive != nullptr && result.outcome == SongOutcome::Saved) {
      request.archive->Add(request.site.Key(), result.audioAddress);
    }
    return result;
  }

  // False when the path ends with the resolve.
  bool Resolve(const SongRequest& request, SongEvents& events, SongResult& result) {
    events.Resolving();
    Resolution resolution;
    resolution.address = request.playPage;
    resolution.site = request.site;
    resolution.title = "title of " + request.playPage;
    {
      const std::lock_guard lock(mutex_);
      resolves_.push_back(request.playPage);
      rows_.push_back(request.site.IsFinder() ? -1 : request.site.Row());
    }
    result.title = resolution.title;
    if (const auto failure = unresolved.find(request.playPage); failure != unresolved.end()) {
      resolution.fetchFailure = failure->second;
      resolution.notices.push_back({"a notice", NoIcon, "信息："});
      events.Resolved(resolution);
      result.outcome = SongOutcome::Failed;
      result.reason = resolution.Failure();
      return false;
    }
    resolution.audioAddress = request.playPage + ".mp3";
    events.Resolved(resolution);
    result.audioAddress = resolution.audioAddress;
    return true;
  }

  // False when the path ends with the download.
  bool Download(const SongRequest& request, SongEvents& events, SongResult& result) {
    const std::string& address = result.audioAddress;
    const std::string name = request.chosenName.empty() ? address.substr(address.rfind('/') + 1) : request.chosenName;
    const std::filesystem::path file = request.folder / name;
    result.file = file;
    std::unique_lock lock(mutex_);
    requests_.push_back(AskedOf(request, result));
    const std::uint64_t start = parts_[address];
    starts_[address].push_back(start);
    parts_[address] = std::max(start, kFirstBytes);
    lock.unlock();
    // Counted as running once the list knows its file.
    events.Downloading({name, std::max(start, kFirstBytes), kSongBytes});
    lock.lock();
    maxRunning_ = std::max(maxRunning_, ++running_);
    changed_.notify_all();
    // The cancel comes without a wake-up, as it does to a real transfer.
    while (hold && !released_.contains(address) && !events.Cancelled()) {
      changed_.wait_for(lock, std::chrono::milliseconds(2));
    }
    --running_;
    changed_.notify_all();
    if (events.Cancelled()) {
      result.outcome = SongOutcome::Cancelled;
      return false;
    }
    if (failing_.erase(address) > 0) {
      released_.erase(address);
      result.outcome = SongOutcome::Failed;
      result.reason = "connection reset";
      return false;
    }
    lock.unlock();
    events.Downloading({name, kSongBytes, kSongBytes});
    if (writeFiles) std::ofstream(file, std::ios::binary) << std::string(kSongBytes, 'a');
    return true;
  }

  // Converts into FILE with the format's extension, through
  // FILE.converting, which a cancel or failure removes; done, the download
  // goes. Loudness alone finishes in place.
  void Finish(const SongRequest& request, SongEvents& events, SongResult& result) {
    const std::filesystem::path file = result.file;
    std::filesystem::path target = file;
    if (request.finish.extract) {
      target.replace_extension("." + request.finish.format);
      events.Downloaded(file);
    }
    std::filesystem::path converting = target;
    converting += ".converting";
    std::ofstream(converting) << "half";
    std::unique_lock lock(mutex_);
    finishes_.push_back(AskedOf(request, result));
    ++finishing_;
    changed_.notify_all();
    lock.unlock();
    events.Finishing(0.5);
    lock.lock();
    while (holdFinish && !finishReleased_.contains(result.audioAddress) && !events.Cancelled()) {
      changed_.wait_for(lock, std::chrono::milliseconds(2));
    }
    --finishing_;
    finishReleased_.erase(result.audioAddress);
    changed_.notify_all();
    std::error_code error;
    if (events.Cancelled() || unplayable.contains(result.audioAddress)) {
      std::filesystem::remove(converting, error);
      result.downloaded = file;
      if (events.Cancelled()) {
        result.outcome = SongOutcome::Cancelled;
        return;
      }
      result.outcome = SongOutcome::Unfinished;
      result.reason = "the file is not playable audio: no audio format recognised";
      return;
    }
    std::filesystem::rename(converting, target, error);
    if (target != file) std::filesystem::remove(file, error);
    result.file = target;
    result.outcome = SongOutcome::Saved;
  }

  static Asked AskedOf(const SongRequest& request, const SongResult& result) {
    Asked asked{request.playPage, std::string(request.site.Key()), result.title, result.audioAddress,
                request.folder,   request.chosenName,               request.overwrite, {}};
    if (request.finish.extract) asked.finish.format = request.finish.format == "mp3" ? SongFormat::Mp3 : SongFormat::M4a;
    asked.finish.evenLoudness = request.finish.replayGain || request.finish.normalize;
    return asked;
  }

  void ReleaseFinish(const std::string& audioAddress) {
    const std::lock_guard lock(mutex_);
    finishReleased_.insert(audioAddress);
    changed_.notify_all();
  }
  // Waits until exactly `count` songs are being finished; false on time-out.
  bool WaitFinishing(int count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return finishing_ == count; });
  }
  std::vector<Asked> Finishes() const {
    const std::lock_guard lock(mutex_);
    return finishes_;
  }

  // Lets the download of the address end, once, saved or failed.
  void Release(const std::string& audioAddress, bool fail = false) {
    const std::lock_guard lock(mutex_);
    released_.insert(audioAddress);
    if (fail) failing_.insert(audioAddress);
    changed_.notify_all();
  }
  void ReleaseAll() {
    const std::lock_guard lock(mutex_);
    hold = false;
    changed_.notify_all();
  }
  // Waits until exactly `count` downloads are running; false on time-out.
  bool WaitRunning(int count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return running_ == count; });
  }
  int MaxRunning() const {
    const std::lock_guard lock(mutex_);
    return maxRunning_;
  }
  std::vector<std::string> Resolves() const {
    const std::lock_guard lock(mutex_);
    return resolves_;
  }
  std::vector<int> ResolvedRows() const {
    const std::lock_guard lock(mutex_);
    return rows_;
  }
  std::vector<Asked> Requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
  }
  // Where each download of the address began: a resume begins at the bytes
  // the cancelled one had written.
  std::vector<std::uint64_t> Starts(const std::string& audioAddress) const {
    const std::lock_guard lock(mutex_);
    const auto found = starts_.find(audioAddress);
    return found == starts_.end() ? std::vector<std::uint64_t>{} : found->second;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  int running_ = 0;
  int maxRunning_ = 0;
  std::set<std::string> released_;
  std::set<std::string> failing_;
  std::map<std::string, std::uint64_t> parts_;
  std::map<std::string, std::vector<std::uint64_t>> starts_;
  std::vector<std::string> resolves_;
  std::vector<int> rows_;
  std::vector<Asked> requests_;
  int finishing_ = 0;
  std::set<std::string> finishReleased_;
  std::vector<Asked> finishes_;
};

// Polls until `done` holds; false after a few seconds.
template <class Predicate>
bool Eventually(Predicate done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace tunelark::testing
