// Car songs through the audio module.
#include "audio/car_song_audio.h"

#include "audio/loaded_audio_module.h"
#include "text/utf8_path.h"

namespace tunelark {
namespace {

std::string Missing() { return "this installation cannot convert songs: " + std::string(kAudioModuleName) + " is missing"; }

// Bridges the module's C progress callback to the AudioProgress passed as context: true becomes 0,
// false becomes 1.
int TellProgress(void* context, double share) {
  return (*static_cast<const AudioProgress*>(context))(share) ? 0 : 1;
}

}  // namespace

// True only when the module was found with both functions that car songs need.
bool CarSongsAvailable() {
  const AudioModuleFunctions& module = LoadedAudioModule();
  return module.measureLoudness != nullptr && module.encodeCarSong != nullptr;
}

std::variant<SongLoudness, std::string> MeasureLoudness(const std::filesystem::path& file) {
  const MeasureLoudnessFunction measure = LoadedAudioModule().measureLoudness;
  if (measure == nullptr) return Missing();
  LoudnessReport report{};
  // On any answer but kAnswerDone, the module's reason is returned as the failure text.
  if (measure(PathUtf8(file).c_str(), &report) != kAnswerDone) return std::string(report.reason);
  SongLoudness loudness;
  // A zero measured flag leaves loudness empty, which stands for silence.
  if (report.measured != 0) loudness.loudness = report.loudness;
  loudness.truePeak = report.truePeak;
  loudness.seconds = report.duration;
  return loudness;
}

AudioOutcome EncodeCarSong(const std::filesystem::path& file, const std::filesystem::path& output,
                           const CarEncoding& encoding, const AudioProgress& progress) {
  AudioOutcome outcome;
  const EncodeCarSongFunction encode = LoadedAudioModule().encodeCarSong;
  if (encode == nullptr) {
    outcome.outcome = AudioOutcome::Status::Failed;
    outcome.reason = Missing();
    return outcome;
  }
  // Names cross the module in UTF-8 on every system.
  const std::string source = PathUtf8(file);
  const std::string made = PathUtf8(output);
  // The const_cast only fits the C struct's context field; TellProgress reads it back as const.
  // Without a progress callable, both the callback and its context are null.
  const CarSongRequest request{source.c_str(),
                               made.c_str(),
                               encoding.bitRate,
                               encoding.loudness ? 1 : 0,
                               encoding.loudness.value_or(0),
                               progress ? TellProgress : nullptr,
                               progress ? const_cast<AudioProgress*>(&progress) : nullptr};
  AudioModuleReport report{};
  // NotAudio is kept apart from other failures; any answer the switch does not name counts as
  // Failed.
  switch (encode(&request, &report)) {
    case kAnswerDone: break;
    case kAnswerNotAudio:
      outcome.outcome = AudioOutcome::Status::NotAudio;
      outcome.reason = report.reason;
      return outcome;
    default:
      outcome.outcome = AudioOutcome::Status::Failed;
      outcome.reason = report.reason;
      return outcome;
  }
  // The song is written anew at output, always as MP3, and never rewritten in place.
  outcome.inPlace = false;
  outcome.extension = "mp3";
  outcome.facts.format = "mp3";
  outcome.facts.duration = report.duration;
  // Loudness and gain are reported together, and only when the module measured the song.
  if (report.measured != 0) {
    outcome.facts.loudness = report.loudness;
    outcome.facts.gain = report.gain;
  }
  return outcome;
}

}  // namespace tunelark
