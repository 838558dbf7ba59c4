#include "cli/progress_line.h"

#include <cstdio>

namespace tunelark {
namespace {

// Updates closer together than this are not shown: a terminal cannot be
// read faster, and a reading program needs no more.
constexpr std::chrono::milliseconds kShowEvery{200};

std::string Amount(double bytes) {
  constexpr const char* kUnits[] = {"B", "KiB", "MiB", "GiB", "TiB"};
  std::size_t unit = 0;
  while (bytes >= 1024 && unit + 1 < std::size(kUnits)) {
    bytes /= 1024;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", bytes, kUnits[unit]);
  return text;
}

std::string Duration(double seconds) {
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

std::string ProgressText(const DownloadProgress& progress, std::chrono::duration<double> elapsed) {
  std::string text = progress.fileName;
  const auto bytes = static_cast<double>(progress.bytes);
  if (progress.total && *progress.total > 0) {
    char percent[16];
    std::snprintf(percent, sizeof percent, "%5.1f%%", 100.0 * bytes / static_cast<double>(*progress.total));
    text += "  " + std::string(percent) + "  " + Amount(bytes) + " of " + Amount(static_cast<double>(*progress.total));
  } else {
    text += "  " + Amount(bytes);
  }
  if (elapsed.count() > 0 && progress.bytes > 0) {
    const double speed = bytes / elapsed.count();
    text += "  " + Amount(speed) + "/s";
    if (progress.total && *progress.total >= progress.bytes) {
      text += "  ETA " + Duration(static_cast<double>(*progress.total - progress.bytes) / speed);
    }
  }
  return text;
}

void ProgressLine::Update(const DownloadProgress& progress) {
  if (style_ == ProgressStyle::None) return;
  const auto now = std::chrono::steady_clock::now();
  const std::lock_guard lock(mutex_);
  auto [file, first] = files_.try_emplace(progress.fileName, Started{now, progress});
  file->second.last = progress;
  if (!first && now - shown_ < kShowEvery) return;
  shown_ = now;
  Show(ProgressText(progress, now - file->second.at), false);
}

void ProgressLine::End(const std::string& fileName) {
  if (style_ == ProgressStyle::None) return;
  const std::lock_guard lock(mutex_);
  const auto file = files_.find(fileName);
  if (file == files_.end()) return;
  Show(ProgressText(file->second.last, std::chrono::steady_clock::now() - file->second.at), true);
  files_.erase(file);
}

void ProgressLine::Clear() {
  if (style_ != ProgressStyle::InPlace) return;
  const std::lock_guard lock(mutex_);
  if (drawn_ == 0) return;
  err_ << '\r' << std::string(drawn_, ' ') << '\r' << std::flush;
  drawn_ = 0;
}

void ProgressLine::Show(const std::string& text, bool final) {
  if (style_ == ProgressStyle::Lines) {
    err_ << text << '\n' << std::flush;
    return;
  }
  // Blanks over what is left of a longer line before; no terminal codes, so
  // that any console shows it.
  err_ << '\r' << text;
  if (drawn_ > text.size()) err_ << std::string(drawn_ - text.size(), ' ');
  drawn_ = text.size();
  if (final) {
    err_ << '\n';
    drawn_ = 0;
  }
  err_ << std::flush;
}

}  // namespace tunelark
