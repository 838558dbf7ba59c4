// A song's audio made ready for a car stick through the audio module:
// measured, encoded as constant bit rate MP3 at 44.1 kHz stereo at a
// loudness, and tagged as head units read tags. Builds without the module
// say they cannot.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "audio/song_audio.h"

namespace tunelark {

// Whether this build and installation can make car songs.
bool CarSongsAvailable();

struct SongLoudness {
  std::optional<double> loudness;  // LUFS; nothing for silence
  double truePeak = 0;             // a linear factor of full scale
  double seconds = 0;
};

// The song's loudness and true peak, or why it could not be measured.
std::variant<SongLoudness, std::string> MeasureLoudness(const std::filesystem::path& file);

struct CarEncoding {
  long bitRate = 320000;
  std::optional<double> loudness;  // the target in LUFS; nothing keeps the levels
};

// Encodes `file` into `output` (left for the caller to remove on failure);
// the outcome's facts hold the loudness measured and the gain applied.
AudioOutcome EncodeCarSong(const std::filesystem::path& file, const std::filesystem::path& output,
                           const CarEncoding& encoding, const AudioProgress& progress = {});

}  // namespace tunelark
