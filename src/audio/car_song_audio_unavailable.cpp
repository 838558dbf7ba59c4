// The build without the audio module (Windows, for now): no car songs.
#include "audio/car_song_audio.h"

namespace tunelark {
namespace {

constexpr char kUnavailable[] = "this build cannot convert songs";

}  // namespace

bool CarSongsAvailable() { return false; }

std::variant<SongLoudness, std::string> MeasureLoudness(const std::filesystem::path&) {
  return std::string(kUnavailable);
}

AudioOutcome EncodeCarSong(const std::filesystem::path&, const std::filesystem::path&, const CarEncoding&,
                           const AudioProgress&) {
  AudioOutcome outcome;
  outcome.outcome = AudioOutcome::Status::Failed;
  outcome.reason = kUnavailable;
  return outcome;
}

std::optional<std::string> WriteCarTags(const std::filesystem::path&, const std::string&, int) {
  return std::string(kUnavailable);
}

}  // namespace tunelark
