#include "cli/progress_line.h"

#include "download/progress_figures.h"

namespace tunelark {
namespace {

// Updates closer together than this are not shown: a terminal cannot be
// read faster, and a reading program needs no more.
constexpr std::chrono::milliseconds kShowEvery{200};

}  // namespace

std::string ProgressText(const DownloadProgress& progress, std::chrono::duration<double> elapsed,
                         std::uint64_t startBytes) {
  return progress.fileName + "  " + ProgressFigures(progress, elapsed, startBytes);
}

void ProgressLine::Update(const DownloadProgress& progress) {
  if (style_ == ProgressStyle::None) return;
  const auto now = std::chrono::steady_clock::now();
  const std::lock_guard lock(mutex_);
  auto [file, first] = files_.try_emplace(progress.fileName, Started{now, progress.bytes, progress});
  file->second.last = progress;
  if (!first && now - shown_ < kShowEvery) return;
  shown_ = now;
  Show(ProgressText(progress, now - file->second.at, file->second.startBytes), false);
}

void ProgressLine::End(const std::string& fileName) {
  if (style_ == ProgressStyle::None) return;
  const std::lock_guard lock(mutex_);
  const auto file = files_.find(fileName);
  if (file == files_.end()) return;
  Show(ProgressText(file->second.last, std::chrono::steady_clock::now() - file->second.at, file->second.startBytes),
       true);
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
