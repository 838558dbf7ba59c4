// A runner for the download list's tests: no network, each download held
// until the test lets it end, each finishing held likewise, and a record of
// what the list asked for.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "download_list/song_runner.h"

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

  ResolveResult Resolve(const std::string& playPage, int siteRow, const CancelFlag&) override {
    const std::lock_guard lock(mutex_);
    resolves_.push_back(playPage);
    rows_.push_back(siteRow);
    ResolveResult result;
    result.title = "title of " + playPage;
    if (const auto failure = unresolved.find(playPage); failure != unresolved.end()) {
      result.reason = failure->second;
      result.notices.push_back({"a notice", "信息："});
      return result;
    }
    result.audioAddress = playPage + ".mp3";
    return result;
  }

  TransferResult Download(const SongDownload& request, const std::function<void(const TransferProgress&)>& progress,
                          const CancelFlag& cancel) override {
    const std::string& address = request.audioAddress;
    const std::filesystem::path file =
        request.folder / (request.chosenName.empty() ? address.substr(address.rfind('/') + 1) : request.chosenName);
    std::unique_lock lock(mutex_);
    requests_.push_back(request);
    const std::uint64_t start = parts_[request.audioAddress];
    starts_[request.audioAddress].push_back(start);
    parts_[request.audioAddress] = std::max(start, kFirstBytes);
    lock.unlock();
    // Counted as running once the list knows its file.
    progress({file, std::max(start, kFirstBytes), kSongBytes});
    lock.lock();
    maxRunning_ = std::max(maxRunning_, ++running_);
    changed_.notify_all();
    // The cancel comes without a wake-up, as it does to a real transfer.
    while (hold && !released_.contains(request.audioAddress) && !cancel) {
      changed_.wait_for(lock, std::chrono::milliseconds(2));
    }
    --running_;
    changed_.notify_all();
    if (cancel) return {TransferResult::Outcome::Cancelled, file, {}};
    if (failing_.erase(request.audioAddress) > 0) {
      released_.erase(request.audioAddress);
      return {TransferResult::Outcome::Failed, file, "connection reset"};
    }
    lock.unlock();
    progress({file, kSongBytes, kSongBytes});
    if (writeFiles) std::ofstream(file, std::ios::binary) << std::string(kSongBytes, 'a');
    return {TransferResult::Outcome::Saved, file, {}};
  }

  // Converts into FILE with the format's extension, through
  // FILE.converting, which a cancel or failure removes; done, the download
  // goes. Keep (loudness alone) finishes in place.
  FinishResult Finish(const SongDownload& request, const std::filesystem::path& file,
                      const std::function<void(double)>& progress, const CancelFlag& cancel) override {
    std::filesystem::path target = file;
    if (request.finish.format != SongFormat::Keep) {
      target.replace_extension("." + std::string(SongFormatName(request.finish.format)));
    }
    std::filesystem::path converting = target;
    converting += ".converting";
    std::ofstream(converting) << "half";
    std::unique_lock lock(mutex_);
    finishes_.push_back(request);
    ++finishing_;
    changed_.notify_all();
    lock.unlock();
    progress(0.5);
    lock.lock();
    while (holdFinish && !finishReleased_.contains(request.audioAddress) && !cancel) {
      changed_.wait_for(lock, std::chrono::milliseconds(2));
    }
    --finishing_;
    finishReleased_.erase(request.audioAddress);
    changed_.notify_all();
    std::error_code error;
    if (cancel || unplayable.contains(request.audioAddress)) {
      std::filesystem::remove(converting, error);
      if (cancel) return {FinishResult::Outcome::Cancelled, {}, {}};
      return {FinishResult::Outcome::Failed, {}, "the file is not playable audio: no audio format recognised"};
    }
    std::filesystem::rename(converting, target, error);
    if (target != file) std::filesystem::remove(file, error);
    return {FinishResult::Outcome::Done, target, {}};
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
  std::vector<SongDownload> Finishes() const {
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
  std::vector<SongDownload> Requests() const {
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
  std::vector<SongDownload> requests_;
  int finishing_ = 0;
  std::set<std::string> finishReleased_;
  std::vector<SongDownload> finishes_;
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
