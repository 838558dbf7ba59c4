// The build without FFmpeg (Windows): the finishing options are refused
// before anything is downloaded, so nothing calls these.
#include "audio/song_audio.h"

namespace tunelark {
namespace {

AudioOutcome Unavailable() {
  AudioOutcome step;
  step.outcome = AudioOutcome::Status::Failed;
  step.reason = "this build cannot convert songs";
  return step;
}

}  // namespace

bool FinishingAvailable() { return false; }

bool FinishingInstalled() { return false; }

AudioOutcome InspectSong(const std::filesystem::path&, std::string_view, const AudioRequest&) { return Unavailable(); }

AudioOutcome FinishSong(const std::filesystem::path&, std::string_view, const AudioRequest&,
                      const std::filesystem::path&, const AudioProgress&) {
  return Unavailable();
}

AudioOutcome FinishArrivingSong(const std::filesystem::path&, std::string_view, const AudioRequest&,
                              const std::filesystem::path&, MoreBytesFunction, void*) {
  return Unavailable();
}

}  // namespace tunelark
