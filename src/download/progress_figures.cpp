/*
 * Builds the one-line progress text for a download. It shows the percent and the amount of the
 * total when the total is known, or the amount alone otherwise, then the speed and time left once
 * bytes have moved. Amount scales by 1024 to a binary unit; Duration rounds to m:ss or h:mm:ss.
 */
#include "download/progress_figures.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace tunelark {
namespace {

std::string Amount(double bytes) {
  constexpr const char* kUnits[] = {"B", "KiB", "MiB", "GiB", "TiB"};
  std::size_t unit = 0;
  // 1536 bytes become "1.5 KiB"; past TiB the number only grows.
  while (bytes >= 1024 && unit + 1 < std::size(kUnits)) {
    bytes /= 1024;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", bytes, kUnits[unit]);
  return text;
}

std::string Duration(double seconds) {
  // Rounded to whole seconds: 59.6 becomes 1:00, and 3725 becomes 1:02:05.
  const auto whole = static_cast<long long>(seconds + 0.5);
  char text[32];
  if (whole >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
  }
  return text;
}

}  // namespace

std::string ProgressFigures(const DownloadProgress& progress, std::chrono::duration<double> elapsed,
                            std::uint64_t startBytes) {
  std::string text;
  const auto bytes = static_cast<double>(progress.bytes);
  if (progress.total && *progress.total > 0) {
    char percent[16];
    std::snprintf(percent, sizeof percent, "%5.1f%%", 100.0 * bytes / static_cast<double>(*progress.total));
    text += std::string(percent) + "  " + Amount(bytes) + " of " + Amount(static_cast<double>(*progress.total));
  } else {
    text += Amount(bytes);
  }
  // Speed counts only bytes moved since startBytes, so a resumed file's earlier bytes don't
  // inflate it; min keeps the subtraction from wrapping below zero.
  const std::uint64_t moved = progress.bytes - std::min(startBytes, progress.bytes);
  if (elapsed.count() > 0 && moved > 0) {
    const double speed = static_cast<double>(moved) / elapsed.count();
    text += "  " + Amount(speed) + "/s";
    // A total smaller than the bytes so far would wrap the unsigned difference, so no ETA is shown
    // then.
    if (progress.total && *progress.total >= progress.bytes) {
      text += "  ETA " + Duration(static_cast<double>(*progress.total - progress.bytes) / speed);
    }
  }
  return text;
}

}  // namespace tunelark
