// The export to a car stick: every song written under a temporary name in
// a folder of the stick's own, then moved into its place in play order, so
// that each folder's directory entries, which head units play in, come in
// that order. A run stopped anywhere leaves no half song under a final
// name, and the same run again finishes the stick as if never stopped.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "car_stick/car_settings.h"
#include "car_stick/car_sources.h"

namespace tunelark {

// The stick's folder of songs under way, removed at the end.
inline constexpr char kCarWorkFolder[] = ".tunelark-car";

struct CarSongReport {
  enum class Action { Copied, Encoded, AlreadyThere, Failed };
  std::filesystem::path source;
  std::string stickFile;  // UTF-8, relative to the stick's folder: "01/001 标题.mp3"
  Action action = Action::Failed;
  std::optional<double> loudness;  // LUFS, as measured
  std::optional<double> gain;      // dB applied
  std::string failure;
};

class CarExportEvents {
 public:
  virtual ~CarExportEvents() = default;
  // Before anything is written: the filesystem is one head units may not read.
  virtual void Warning(const std::string& /*text*/) {}
  // A song is in place, skipped or failed; `done` of `total`, in play order.
  virtual void SongDone(std::size_t /*done*/, std::size_t /*total*/, const CarSongReport& /*report*/) {}
  // The share of the whole export done, 0 to 1, from any thread.
  virtual void Working(double /*share*/) {}
  // Asked now and then from any thread; true stops the export.
  virtual bool Cancelled() { return false; }
};

struct CarExportResult {
  std::size_t exported = 0;  // in place, skipped ones included
  std::size_t failed = 0;
  bool cancelled = false;
  std::optional<std::string> failure;  // the export could not start or go on
};

// The place of each song: folder and file name, titles made unique within
// a folder as FAT compares names (without regard to case).
std::vector<CarPlace> PlanCarStick(const std::vector<CarSource>& sources, const CarSettings& settings);

CarExportResult ExportToCarStick(const std::filesystem::path& stick, const std::vector<CarSource>& sources,
                                 const CarSettings& settings, CarExportEvents& events);

}  // namespace tunelark
