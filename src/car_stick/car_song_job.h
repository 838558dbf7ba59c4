// One song made ready for the stick under a temporary name: an MP3 that
// already fits is copied with its gain changed losslessly, anything else is
// encoded; then its ID3v2.3 and ID3v1 tags.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "audio/song_audio.h"
#include "car_stick/car_settings.h"
#include "car_stick/car_sources.h"

namespace tunelark {

struct CarSongMade {
  bool copied = false;             // the audio frames copied, not encoded
  std::optional<double> loudness;  // as measured, LUFS
  std::optional<double> gain;      // dB applied
  std::optional<std::string> failure;
};

// The steps of 1.5 dB that bring a song of `loudness` nearest to `target`
// while its true peak (a linear factor) stays at most -1 dBTP.
int LosslessGainSteps(double target, double loudness, double truePeak);

// Whether the song may need the audio module, to measure its loudness or
// to encode it; an MP3 copied as it is needs none.
bool MayNeedAudioModule(const CarSource& source, const CarSettings& settings);

// Makes the song and writes it to `temporary` on the stick once, from
// front to back: the frames of an MP3 that fits are taken from its bytes,
// anything else is encoded in `staging` (a file on the computer's own disk)
// first. What is left in either after a failure is the caller's to remove.
CarSongMade MakeCarSong(const CarSource& source, const std::string& title, int track,
                        const std::filesystem::path& staging, const std::filesystem::path& temporary,
                        const CarSettings& settings, const AudioProgress& progress = {});

}  // namespace tunelark
