/*
 * Proposes a save name, and runs one download on its own thread. The constructor starts that
 * thread and the destructor cancels and joins it. Run stores the result under the mutex before it
 * sets ended_, so a Result read after Ended() sees it.
 */
#include "save/song_saving.h"

#include <algorithm>
#include <utility>

#include "audio/kind/audio_kind.h"
#include "text/utf8_path.h"
#include "download/progress_figures.h"
#include "download/safe_file_name.h"

namespace tunelark::save {

std::string ProposedFileName(std::string_view utf8Title, std::string_view audioAddress) {
  return SafeFileName(SongFileTitle(utf8Title, audioAddress) + "." + std::string(ExtensionBeforeDownload(audioAddress)));
}

// fileName_ is filled before the thread starts, because Run copies it into the job's name
// callback.
SongSaving::SongSaving(SongSave save) : fileName_(PathUtf8(save.file.filename())) {
  thread_ = std::thread(&SongSaving::Run, this, std::move(save));
}

SongSaving::~SongSaving() {
  Cancel();
  thread_.join();
}

void SongSaving::Run(SongSave save) {
  DownloadJob job;
  job.address = std::move(save.address);
  job.referer = std::move(save.referer);
  job.folder = save.file.parent_path();
  // The dialog has asked before replacing a file; its name stands whatever
  // kind of audio the answer turns out to be.
  job.fileName = [name = fileName_](std::string_view) { return name; };
  job.overwrite = true;
  job.progress = [this](const DownloadProgress& update) {
    const std::lock_guard lock(mutex_);
    // The first report fixes the start time and the bytes a resume already had, so the figures
    // count from this run's first report.
    if (!progress_) {
      firstReport_ = std::chrono::steady_clock::now();
      startBytes_ = update.bytes;
    }
    progress_ = update;
  };
  job.cancelled = [this] { return cancel_.load(); };
  DownloadResult result = Download(job);
  {
    const std::lock_guard lock(mutex_);
    result_ = std::move(result);
  }
  ended_ = true;
}

DownloadResult SongSaving::Result() const {
  const std::lock_guard lock(mutex_);
  return result_;
}

SaveProgress SongSaving::Progress() const {
  const std::lock_guard lock(mutex_);
  SaveProgress shown{fileName_, std::nullopt, {}};
  if (!progress_) return shown;
  // The share is capped at 1000: 1,500 of 1,000 bytes gives 1000, and 250 of 1,000 gives 250.
  if (progress_->total && *progress_->total > 0) {
    shown.permille = static_cast<int>(std::min<std::uint64_t>(progress_->bytes, *progress_->total) * 1000 /
                                      *progress_->total);
  }
  std::string figures = ProgressFigures(*progress_, std::chrono::steady_clock::now() - firstReport_, startBytes_);
  // Leading spaces are dropped; for an all-space string, npos is clamped to the size, which leaves
  // the string empty.
  shown.figures = figures.substr(std::min(figures.find_first_not_of(' '), figures.size()));
  return shown;
}

}  // namespace tunelark::save
