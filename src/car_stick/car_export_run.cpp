// The background export: the events of the export gathered under a lock for
// the window, and the outcome said in Chinese at the end.
#include "car_stick/car_export_run.h"

#include <algorithm>
#include <utility>

#include "car_stick/car_export.h"
#include "car_stick/stick_check.h"
#include "platform/volume_facts.h"
#include "text/reasons.h"

namespace tunelark {
namespace {

std::string Count(std::size_t count) { return std::to_string(count); }

// Passes the export's events to the run's callbacks, and answers Cancelled from the run's atomic
// flag, which Cancel sets from the window's thread.
class RunEvents final : public CarExportEvents {
 public:
  RunEvents(std::atomic<bool>& cancelled, std::function<void(double)> working,
            std::function<void(std::size_t, const CarSongReport&)> songDone)
      : cancelled_(cancelled), working_(std::move(working)), songDone_(std::move(songDone)) {}

  // The total is dropped: the run already set it from the number of sources before the thread
  // started.
  void SongDone(std::size_t done, std::size_t /*total*/, const CarSongReport& report) override {
    songDone_(done, report);
  }
  void Working(double share) override { working_(share); }
  bool Cancelled() override { return cancelled_; }

 private:
  std::atomic<bool>& cancelled_;
  std::function<void(double)> working_;
  std::function<void(std::size_t, const CarSongReport&)> songDone_;
};

}  // namespace

std::string CarProgressText(const CarExportProgress& progress) {
  // The song under way is the one after those done.
  const std::size_t at = std::min(progress.done + 1, progress.total);
  std::string text = "正在导出到U盘 " + Count(at) + "/" + Count(progress.total);
  if (!progress.current.empty()) text += "：" + progress.current;
  // The share is clamped and then truncated: 0.426 shows 42%, and a value outside 0 to 1 never
  // shows below 0% or above 100%.
  return text + "（" + Count(static_cast<std::size_t>(std::clamp(progress.share, 0.0, 1.0) * 100)) + "%）";
}

std::optional<std::string> CarDestinationWarning(const std::filesystem::path& destination) {
  // A folder still to be made lies on the drive of the nearest one there.
  std::filesystem::path existing = destination;
  std::error_code error;
  // Climbs up until some ancestor exists; with the error-code form, a path that cannot be checked
  // counts as missing, and the climb goes on.
  while (!existing.empty() && !std::filesystem::exists(existing, error)) {
    // At a root, parent_path gives the same path, so the loop would never end if even the root is
    // missing.
    if (existing == existing.parent_path()) break;
    existing = existing.parent_path();
  }
  // A relative path with no existing ancestor ends empty, and then there is no warning.
  if (existing.empty()) return std::nullopt;
  return FileSystemWarning(VolumeOf(existing).fileSystem);
}

CarExportRun::CarExportRun(std::filesystem::path destination, std::string shown, std::vector<CarSource> sources,
                           CarSettings settings, Changed changed)
    : shown_(std::move(shown)), changed_(std::move(changed)) {
  // The total and the first title are set before the thread starts, so the first Progress call
  // already shows them.
  progress_.total = sources.size();
  for (const CarSource& source : sources) titles_.push_back(source.title);
  if (!titles_.empty()) progress_.current = titles_.front();
  thread_ = std::thread(&CarExportRun::Run, this, std::move(destination), std::move(sources), std::move(settings));
}

CarExportRun::~CarExportRun() {
  // Cancelling first makes the join wait only for the songs already under way.
  Cancel();
  thread_.join();
}

CarExportProgress CarExportRun::Progress() const {
  std::lock_guard lock(mutex_);
  return progress_;
}

std::optional<CarExportOutcome> CarExportRun::Outcome() const {
  std::lock_guard lock(mutex_);
  return outcome_;
}

void CarExportRun::Run(std::filesystem::path destination, std::vector<CarSource> sources, CarSettings settings) {
  std::string firstFailure;
  RunEvents events(
      cancelled_,
      [this](double share) {
        {
          std::lock_guard lock(mutex_);
          progress_.share = share;
        }
        // The callback runs outside the lock, so it may call Progress or Outcome without
        // deadlocking on the mutex.
        if (changed_) changed_();
      },
      [this, &firstFailure](std::size_t done, const CarSongReport& report) {
        {
          std::lock_guard lock(mutex_);
          progress_.done = done;
          // With done songs finished, the next one is titles_[done]; after the last, the title is
          // empty and CarProgressText leaves it out.
          progress_.current = done < titles_.size() ? titles_[done] : std::string();
          // Only the first failed song is kept, to be named in the outcome.
          if (report.action == CarSongReport::Action::Failed && firstFailure.empty()) {
            firstFailure = report.stickFile + "：" + ChineseReason(report.failure);
          }
        }
        if (changed_) changed_();
      });
  const CarExportResult result = ExportToCarStick(destination, sources, settings, events);

  CarExportOutcome outcome;
  // A failure of the whole export comes before a cancellation, and a cancellation before failures
  // of single songs.
  if (result.failure) {
    outcome.failed = true;
    outcome.text = "无法导出到 " + shown_ + "：" + ChineseReason(*result.failure);
  } else if (result.cancelled) {
    outcome.cancelled = true;
    outcome.text = "已取消导出到 " + shown_ + "（已导出 " + Count(result.exported) + " 首）";
  } else {
    outcome.text = "已导出 " + Count(result.exported) + " 首到 " + shown_;
    if (result.failed > 0) {
      outcome.failed = true;
      outcome.text += "，" + Count(result.failed) + " 首失败";
      if (!firstFailure.empty()) outcome.text += "（" + firstFailure + "）";
    }
  }
  {
    std::lock_guard lock(mutex_);
    // Finished and the outcome are set under one lock, so a reader never sees the run finished
    // without its outcome.
    progress_.finished = true;
    outcome_ = std::move(outcome);
  }
  if (changed_) changed_();
}

}  // namespace tunelark
