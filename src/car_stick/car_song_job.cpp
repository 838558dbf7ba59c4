#include "car_stick/car_song_job.h"

#include <cmath>
#include <fstream>
#include <variant>

#include "audio/car_song_audio.h"
#include "audio/module/audio_module_interface.h"
#include "car_stick/id3v1_tag.h"
#include "car_stick/mp3_frames.h"
#include "platform/durable_file.h"
#include "text/ascii.h"
#include "text/utf8_path.h"

namespace tunelark {
namespace {

std::optional<std::string> WriteBytes(const std::filesystem::path& file, std::string_view bytes, bool append) {
  std::ofstream out(file, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) return "cannot write " + PathUtf8(file);
  return std::nullopt;
}

// The frames of a song that fits, with the gain of its loudness target.
CarSongMade CopyFrames(const CarSource& source, std::string& file, const Mp3Audio& audio,
                       const std::filesystem::path& temporary, const CarSettings& settings) {
  CarSongMade made;
  made.copied = true;
  std::string frames = file.substr(audio.begin, audio.end - audio.begin);
  file.clear();
  if (settings.loudness) {
    const auto measured = MeasureLoudness(source.file);
    if (const auto* reason = std::get_if<std::string>(&measured)) {
      made.failure = NotPlayable(*reason);
      return made;
    }
    const SongLoudness& loudness = std::get<SongLoudness>(measured);
    if (loudness.loudness) {
      const int steps = LosslessGainSteps(*settings.loudness, *loudness.loudness, loudness.truePeak);
      ApplyGlobalGain(frames, steps);
      made.loudness = loudness.loudness;
      made.gain = steps * kGlobalGainStep;
    }
  }
  made.failure = WriteBytes(temporary, frames, false);
  return made;
}

}  // namespace

int LosslessGainSteps(double target, double loudness, double truePeak) {
  int steps = static_cast<int>(std::lround((target - loudness) / kGlobalGainStep));
  if (truePeak > 0) {
    const double room = kNormalizedPeakCeiling - 20 * std::log10(truePeak);
    steps = std::min(steps, static_cast<int>(std::floor(room / kGlobalGainStep)));
  }
  return steps;
}

CarSongMade MakeCarSong(const CarSource& source, const std::string& title, int track,
                        const std::filesystem::path& staging, const std::filesystem::path& temporary,
                        const CarSettings& settings, const AudioProgress& progress) {
  CarSongMade made;
  std::optional<Mp3Audio> audio;
  std::string file;
  // Only a file named MP3 is read whole to see whether it fits as it is.
  if (LowerAscii(PathUtf8(source.file.extension())) == ".mp3") {
    if (auto bytes = ReadWholeFile(source.file)) {
      file = std::move(*bytes);
      audio = ScanMp3(file);
    }
  }
  if (audio && FitsCarStereo(*audio, settings.bitRate)) {
    made = CopyFrames(source, file, *audio, staging, settings);
  } else {
    file.clear();
    const AudioOutcome encoded =
        EncodeCarSong(source.file, staging, CarEncoding{settings.bitRate, settings.loudness}, progress);
    if (encoded.outcome != AudioOutcome::Status::Done) {
      made.failure = encoded.outcome == AudioOutcome::Status::NotAudio ? NotPlayable(encoded.reason) : encoded.reason;
      return made;
    }
    made.loudness = encoded.facts.loudness;
    made.gain = encoded.facts.gain;
  }
  if (made.failure) return made;
  if (auto failure = WriteCarTags(staging, title, track)) {
    made.failure = failure;
    return made;
  }
  auto song = ReadWholeFile(staging);
  if (!song) {
    made.failure = "cannot read " + PathUtf8(staging);
    return made;
  }
  *song += Id3v1Tag(title, track);
  made.failure = WriteBytes(temporary, *song, false);
  return made;
}

}  // namespace tunelark
