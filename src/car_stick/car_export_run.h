// An export to a car stick running in the background for a window: its
// thread belongs to the run, whose end cancels the export and waits for it,
// so nothing goes on writing to a stick after the window that started it.
#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "car_stick/car_settings.h"
#include "car_stick/car_sources.h"

namespace tunelark {

struct CarExportProgress {
  double share = 0;        // of the whole export, 0 to 1
  std::size_t done = 0;    // songs in place, failed or skipped
  std::size_t total = 0;
  std::string current;     // UTF-8: the title of the next song in play order
  bool finished = false;
};

struct CarExportOutcome {
  std::string text;     // UTF-8, for the user: "已导出 12 首到 KINGSTON"
  bool failed = false;  // a song or the whole export failed
  bool cancelled = false;
};

// The status line's words while it runs: "正在导出到U盘 3/12：歌名（42%）".
std::string CarProgressText(const CarExportProgress& progress);

// The warning, in Chinese, for a destination whose filesystem head units
// may not read (NTFS, ext4); nothing for FAT, exFAT and the unknown.
std::optional<std::string> CarDestinationWarning(const std::filesystem::path& destination);

class CarExportRun {
 public:
  // Called on the export's thread whenever the progress changed or the
  // export finished; the window hands it over to its own thread.
  using Changed = std::function<void()>;

  // Starts exporting `sources` into `destination`; `shown` is the
  // destination as the user knows it (a stick's label, a folder's path).
  CarExportRun(std::filesystem::path destination, std::string shown, std::vector<CarSource> sources,
               CarSettings settings, Changed changed);
  ~CarExportRun();
  CarExportRun(const CarExportRun&) = delete;
  CarExportRun& operator=(const CarExportRun&) = delete;

  // Asks the export to stop; it ends after the songs under way.
  void Cancel() { cancelled_ = true; }

  CarExportProgress Progress() const;
  // Once finished.
  std::optional<CarExportOutcome> Outcome() const;

 private:
  void Run(std::filesystem::path destination, std::vector<CarSource> sources, CarSettings settings);

  const std::string shown_;
  const Changed changed_;
  std::atomic<bool> cancelled_{false};
  mutable std::mutex mutex_;
  CarExportProgress progress_;
  std::vector<std::string> titles_;
  std::optional<CarExportOutcome> outcome_;
  std::thread thread_;  // last: started once everything it reads is made
};

}  // namespace tunelark
