// The download's progress on standard error: name, percent, bytes, speed
// and time left, redrawn in place on a terminal, a line per update for
// programs that read it, or nothing.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <ostream>
#include <string>

#include "download/download.h"

namespace tunelark {

enum class ProgressStyle {
  InPlace,  // a terminal: one line, redrawn
  Lines,    // --newline: each update a line of its own
  None,     // --no-progress, or no terminal
};

// "NAME  42.0%  1.2 MiB of 2.9 MiB  512.0 KiB/s  ETA 0:03"; the parts that
// are not known yet are left out. `startBytes` as for ProgressFigures.
std::string ProgressText(const DownloadProgress& progress, std::chrono::duration<double> elapsed,
                         std::uint64_t startBytes = 0);

class ProgressLine {
 public:
  ProgressLine(std::ostream& err, ProgressStyle style) : err_(err), style_(style) {}

  // From any downloading thread; updates come out at most every so often,
  // the last one of a file always.
  void Update(const DownloadProgress& progress);
  // The file's download ended; its line is finished.
  void End(const std::string& fileName);
  // Takes the line off the terminal before other text goes to it.
  void Clear();

 private:
  struct Started {
    std::chrono::steady_clock::time_point at;
    std::uint64_t startBytes;  // resumed, not transferred
    DownloadProgress last;
  };
  void Show(const std::string& text, bool final);

  std::ostream& err_;
  ProgressStyle style_;
  std::mutex mutex_;
  std::map<std::string, Started> files_;
  std::chrono::steady_clock::time_point shown_{};
  std::size_t drawn_ = 0;  // characters of the line on the terminal
};

}  // namespace tunelark
