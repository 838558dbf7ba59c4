#include "car_stick/car_export.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <random>
#include <set>
#include <system_error>
#include <thread>

#include "car_stick/car_song_job.h"
#include "car_stick/stick_check.h"
#include "platform/durable_file.h"
#include "platform/volume_facts.h"
#include "text/ascii.h"
#include "text/utf8_path.h"

namespace tunelark {
namespace {

std::filesystem::path FinalPath(const std::filesystem::path& stick, const CarPlace& place) {
  return place.folder.empty() ? stick / Utf8Path(place.name) : stick / Utf8Path(place.folder) / Utf8Path(place.name);
}

std::string StickFile(const CarPlace& place) { return place.folder.empty() ? place.name : place.folder + "/" + place.name; }

bool Lossless(const std::filesystem::path& file) {
  const std::string extension = LowerAscii(PathUtf8(file.extension()));
  return extension == ".flac" || extension == ".wav" || extension == ".ape";
}

// The songs still to write, in play order, and the reason they do not fit.
std::optional<std::string> CheckSpace(const std::vector<CarSource>& sources,
                                      const std::vector<std::size_t>& todo, const CarSettings& settings,
                                      std::optional<std::uint64_t> free) {
  std::uint64_t needed = 0;
  for (const std::size_t index : todo) {
    const std::filesystem::path& file = sources[index].file;
    const bool copied = LowerAscii(PathUtf8(file.extension())) == ".mp3";
    needed += EstimatedSongBytes(FileSize(file).value_or(0), std::nullopt, settings.bitRate, copied, Lossless(file));
  }
  return SpaceShortfall(needed, free);
}

// The songs made by several threads, handed over in play order.
class SongBoard {
 public:
  SongBoard(std::size_t songs, std::size_t window) : made_(songs), ready_(songs, false), window_(window) {}

  // The next song to make, or nothing once all are taken or the work stops.
  std::optional<std::size_t> Take(const std::vector<std::size_t>& todo) {
    std::unique_lock lock(mutex_);
    // Never more songs under way than the window ahead of the one placed
    // last, so that the stick holds few temporary files.
    changed_.wait(lock, [&] { return stopped_ || next_ >= todo.size() || next_ < placed_ + window_; });
    if (stopped_ || next_ >= todo.size()) return std::nullopt;
    return next_++;
  }
  void Made(std::size_t slot, CarSongMade made) {
    {
      std::lock_guard lock(mutex_);
      made_[slot] = std::move(made);
      ready_[slot] = true;
    }
    changed_.notify_all();
  }
  // Waits for the song of `slot`; nothing when the work stopped first.
  std::optional<CarSongMade> Wait(std::size_t slot) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return stopped_ || ready_[slot]; });
    if (!ready_[slot]) return std::nullopt;
    return std::move(made_[slot]);
  }
  void Placed(std::size_t slot) {
    {
      std::lock_guard lock(mutex_);
      placed_ = slot + 1;
    }
    changed_.notify_all();
  }
  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<CarSongMade> made_;
  std::vector<bool> ready_;
  std::size_t window_;
  std::size_t next_ = 0;
  std::size_t placed_ = 0;
  bool stopped_ = false;
};

// The shares of the songs under way, summed into one share of the export.
class ShareBoard {
 public:
  ShareBoard(std::size_t songs, CarExportEvents& events) : shares_(songs, 0.0), events_(events) {}
  void Set(std::size_t slot, double share) {
    double total = 0;
    {
      std::lock_guard lock(mutex_);
      shares_[slot] = share;
      for (const double each : shares_) total += each;
    }
    events_.Working(shares_.empty() ? 1.0 : total / static_cast<double>(shares_.size()));
  }

 private:
  std::mutex mutex_;
  std::vector<double> shares_;
  CarExportEvents& events_;
};

std::string TemporaryName(std::size_t index) { return std::to_string(index + 1) + ".mp3"; }

// A folder of this run's own in the system's temporary folder.
std::filesystem::path StagingFolder() {
  std::random_device random;
  return std::filesystem::temp_directory_path() / ("tunelark-car-" + std::to_string(random()) + std::to_string(random()));
}

// Moves each song already in place that comes after a song still to make
// in its folder to its temporary name in `work`, and adds it to `todo`.
Failure MoveOutSongsAfter(const std::filesystem::path& stick, const std::filesystem::path& work,
                          const std::vector<CarPlace>& places, std::vector<std::size_t>& todo,
                          std::vector<bool>& placedAgain) {
  std::set<std::string> folders;  // that have a song still to make before the index reached
  std::vector<std::size_t> moved;
  std::size_t nextTodo = 0;
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (nextTodo < todo.size() && todo[nextTodo] == i) {
      folders.insert(places[i].folder);
      ++nextTodo;
      continue;
    }
    if (folders.count(places[i].folder) == 0) continue;
    std::error_code error;
    std::filesystem::rename(FinalPath(stick, places[i]), work / TemporaryName(i), error);
    if (error) return "cannot move " + PathUtf8(FinalPath(stick, places[i])) + " out of the way: " + error.message();
    moved.push_back(i);
    placedAgain[i] = true;
  }
  todo.insert(todo.end(), moved.begin(), moved.end());
  std::sort(todo.begin(), todo.end());
  return std::nullopt;
}

}  // namespace

std::vector<CarPlace> PlanCarStick(const std::vector<CarSource>& sources, const CarSettings& settings) {
  std::vector<CarPlace> places;
  std::set<std::string> taken;  // "folder/name" in lower case
  for (std::size_t i = 0; i < sources.size(); ++i) {
    CarPlace place = PlaceOfSong(i, sources.size(), settings.folderSize, settings.names, sources[i].title);
    const std::string stem = place.name.substr(0, place.name.size() - 4);
    for (int copy = 2; !taken.insert(LowerAscii(place.folder + "/" + place.name)).second; ++copy) {
      place.name = stem + " (" + std::to_string(copy) + ").mp3";
    }
    places.push_back(std::move(place));
  }
  return places;
}

CarExportResult ExportToCarStick(const std::filesystem::path& stick, const std::vector<CarSource>& sources,
                                 const CarSettings& settings, CarExportEvents& events) {
  CarExportResult result;
  std::error_code error;
  if (std::filesystem::exists(stick, error) && !std::filesystem::is_directory(stick, error)) {
    result.failure = "'" + PathUtf8(stick) + "' is not a folder";
    return result;
  }
  const std::vector<CarPlace> places = PlanCarStick(sources, settings);
  // A song under its final name was placed whole by an earlier run.
  std::vector<std::size_t> todo;
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (!FileSize(FinalPath(stick, places[i]))) todo.push_back(i);
  }
  // A folder still to make is measured by the nearest one that is there.
  std::filesystem::path existing = stick;
  while (!std::filesystem::exists(existing, error) && existing.has_relative_path()) existing = existing.parent_path();
  const VolumeFacts volume = VolumeOf(existing.empty() ? std::filesystem::path(".") : existing);
  if (auto shortfall = CheckSpace(sources, todo, settings, volume.freeBytes)) {
    result.failure = std::move(shortfall);
    return result;
  }
  if (auto warning = FileSystemWarning(volume.fileSystem)) events.Warning(*warning);

  // What a stopped run left under way is made again.
  const std::filesystem::path work = stick / kCarWorkFolder;
  for (const auto& entry : std::filesystem::directory_iterator(work, error)) std::filesystem::remove(entry.path(), error);
  if (!todo.empty()) {
    // DEST itself is made here, after the checks.
    if (auto failure = MakeFolder(work)) {
      result.failure = std::move(failure);
      return result;
    }
  }
  // A song that goes in before songs already placed (one that failed in an
  // earlier run) would get its entry after theirs: they are moved out and
  // placed again after it, as if made now, so that the entries stay in
  // play order.
  std::vector<bool> placedAgain(places.size(), false);
  if (auto failure = MoveOutSongsAfter(stick, work, places, todo, placedAgain)) {
    result.failure = std::move(failure);
    return result;
  }

  // The songs are made on the computer's own disk first.
  const std::filesystem::path staging = StagingFolder();
  if (auto failure = MakeFolder(staging)) {
    result.failure = std::move(failure);
    return result;
  }
  const unsigned threads = settings.threads != 0 ? settings.threads : std::max(2U, std::thread::hardware_concurrency());
  SongBoard board(todo.size(), std::size_t{threads} * 2);
  ShareBoard shares(todo.size(), events);
  std::atomic<bool> cancelled{false};
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < std::min<std::size_t>(threads, todo.size()); ++t) {
    workers.emplace_back([&] {
      while (const auto slot = board.Take(todo)) {
        const std::size_t index = todo[*slot];
        if (placedAgain[index]) {
          shares.Set(*slot, 1.0);
          board.Made(*slot, CarSongMade{});
          continue;
        }
        const AudioProgress progress = [&, slot = *slot](double share) {
          shares.Set(slot, share);
          if (events.Cancelled()) cancelled = true;
          return !cancelled.load();
        };
        CarSongMade made = MakeCarSong(sources[index], sources[index].title, places[index].track,
                                       staging / TemporaryName(index), work / TemporaryName(index), settings, progress);
        std::error_code removed;
        std::filesystem::remove(staging / TemporaryName(index), removed);
        shares.Set(*slot, 1.0);
        board.Made(*slot, std::move(made));
      }
    });
  }

  std::set<std::string> committedFolders;
  std::size_t nextSkipped = 0;
  // Songs already in place are told first, in their order.
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (nextSkipped < todo.size() && todo[nextSkipped] == i) {
      ++nextSkipped;
      continue;
    }
    CarSongReport report{sources[i].file, StickFile(places[i]), CarSongReport::Action::AlreadyThere, {}, {}, {}};
    ++result.exported;
    events.SongDone(result.exported, places.size(), report);
  }
  for (std::size_t slot = 0; slot < todo.size(); ++slot) {
    if (events.Cancelled()) cancelled = true;
    if (cancelled) break;
    const std::size_t index = todo[slot];
    std::optional<CarSongMade> made = board.Wait(slot);
    if (!made) break;
    const std::filesystem::path temporary = work / TemporaryName(index);
    CarSongReport report{sources[index].file, StickFile(places[index]), CarSongReport::Action::Failed,
                         made->loudness, made->gain, {}};
    if (cancelled && made->failure) break;
    if (!made->failure && !places[index].folder.empty()) made->failure = MakeFolder(stick / Utf8Path(places[index].folder));
    // The folders' entries are synced once at the end: a name lost with a
    // pulled stick is only a song the same command makes again.
    if (!made->failure) made->failure = CommitFile(temporary, FinalPath(stick, places[index]), NewName::Later);
    if (!made->failure) committedFolders.insert({places[index].folder, ""});  // "": DEST, which holds the folders
    if (made->failure) {
      if (!placedAgain[index]) std::filesystem::remove(temporary, error);
      report.failure = *made->failure;
      ++result.failed;
    } else {
      report.action = placedAgain[index] ? CarSongReport::Action::AlreadyThere
                      : made->copied     ? CarSongReport::Action::Copied
                                         : CarSongReport::Action::Encoded;
      ++result.exported;
    }
    board.Placed(slot);
    events.SongDone(result.exported + result.failed, places.size(), report);
  }
  board.Stop();
  for (std::thread& worker : workers) worker.join();
  // Songs moved out of the way and not yet placed again when the export
  // stopped go back as they were: the same command again puts them right.
  for (const std::size_t index : todo) {
    if (placedAgain[index]) std::filesystem::rename(work / TemporaryName(index), FinalPath(stick, places[index]), error);
  }
  for (const std::string& folder : committedFolders) SyncFolder(folder.empty() ? stick : stick / Utf8Path(folder));
  result.cancelled = cancelled;
  std::filesystem::remove_all(work, error);
  std::filesystem::remove_all(staging, error);
  return result;
}

}  // namespace tunelark
