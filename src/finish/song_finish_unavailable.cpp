// The build without FFmpeg (Windows): the finishing options are refused
// before anything is downloaded, so nothing calls these.
#include "finish/song_finish.h"

namespace tunelark {
namespace {

FinishStep Unavailable() {
  FinishStep step;
  step.outcome = FinishStep::Outcome::Failed;
  step.reason = "this build cannot convert songs";
  return step;
}

}  // namespace

bool FinishingAvailable() { return false; }

bool FinishingInstalled() { return false; }

FinishStep InspectSong(const std::filesystem::path&, std::string_view, const FinishSettings&) { return Unavailable(); }

FinishStep FinishSong(const std::filesystem::path&, std::string_view, const FinishSettings&,
                      const std::filesystem::path&, const FinishProgress&) {
  return Unavailable();
}

FinishStep FinishArrivingSong(const std::filesystem::path&, std::string_view, const FinishSettings&,
                              const std::filesystem::path&, MoreBytesFunction, void*) {
  return Unavailable();
}

}  // namespace tunelark
