#include "car_stick/car_song_job.h"

#include <cmath>
#include <variant>

#include "audio/car_song_audio.h"
#include "audio/module/audio_module_interface.h"
#include "car_stick/id3v1_tag.h"
#include "car_stick/id3v2_tag.h"
#include "car_stick/mp3_frames.h"
#include "platform/durable_file.h"
#include "platform/part_file.h"
#include "text/ascii.h"
#include "text/utf8_path.h"

namespace tunelark {
namespace {

// The song on the stick in one pass from front to back: tag, frames, tag.
// Tags rewritten in place would cost a second write of the whole song, and
// some stick filesystems cannot do it (fusefat never shortens a file); a
// song written in one pass also lies in one run of clusters.
std::optional<std::string> WriteSong(const std::filesystem::path& temporary, std::string_view frames,
                                     const std::string& title, int track) {
  PartFile file;
  Failure failure = file.Open(temporary, PartOpening::Emptied);
  if (!failure) failure = file.Write(CarId3v2Tag(title, track));
  if (!failure) failure = file.Write(frames);
  if (!failure) failure = file.Write(Id3v1Tag(title, track));
  // The song goes onto the stick while the next one is read: the commit in
  // play order then waits for little more than its rename.
  if (!failure) failure = file.StartWritingOut();
  if (Failure closed = file.Close(); !failure) failure = std::move(closed);
  if (failure) return "cannot write " + PathUtf8(temporary) + ": " + *failure;
  return std::nullopt;
}

// Only the frames of `file` kept, in place: no tag of the source goes on.
void KeepFrames(std::string& file, const Mp3Audio& audio) {
  file.erase(audio.end);
  file.erase(0, audio.begin);
}

// The frames of a song that fits, with the gain of its loudness target.
CarSongMade CopyFrames(const CarSource& source, std::string& file, const Mp3Audio& audio,
                       const CarSettings& settings) {
  CarSongMade made;
  made.copied = true;
  KeepFrames(file, audio);
  if (settings.loudness) {
    const auto measured = MeasureLoudness(source.file);
    if (const auto* reason = std::get_if<std::string>(&measured)) {
      made.failure = NotPlayable(*reason);
      return made;
    }
    const SongLoudness& loudness = std::get<SongLoudness>(measured);
    if (loudness.loudness) {
      const int steps = LosslessGainSteps(*settings.loudness, *loudness.loudness, loudness.truePeak);
      ApplyGlobalGain(file, steps);
      made.loudness = loudness.loudness;
      made.gain = steps * kGlobalGainStep;
    }
  }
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

bool MayNeedAudioModule(const CarSource& source, const CarSettings& settings) {
  return source.missing.empty() && (settings.loudness || LowerAscii(PathUtf8(source.file.extension())) != ".mp3");
}

CarSongMade MakeCarSong(const CarSource& source, const std::string& title, int track,
                        const std::filesystem::path& staging, const std::filesystem::path& temporary,
                        const CarSettings& settings, const AudioProgress& progress) {
  CarSongMade made;
  if (!source.missing.empty()) {
    made.failure = source.missing;
    return made;
  }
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
    made = CopyFrames(source, file, *audio, settings);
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
    auto bytes = ReadWholeFile(staging);
    if (!bytes) {
      made.failure = "cannot read " + PathUtf8(staging);
      return made;
    }
    file = std::move(*bytes);
    audio = ScanMp3(file);
    if (!audio) {
      made.failure = "the encoded song " + PathUtf8(staging) + " holds no MP3 frames";
      return made;
    }
    KeepFrames(file, *audio);
  }
  if (made.failure) return made;
  made.failure = WriteSong(temporary, file, title, track);
  return made;
}

}  // namespace tunelark
