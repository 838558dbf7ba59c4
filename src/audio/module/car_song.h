// A song made ready for a car stereo: measured for its loudness, and
// encoded as a constant bit rate MP3 at 44.1 kHz in stereo with the gain
// that brings it to the asked loudness.
#pragma once

#include <optional>

#include "audio/module/audio_module_interface.h"
#include "audio/module/failure.h"

namespace tunelark::audio {

struct CarLoudness {
  std::optional<double> loudness;  // LUFS; nothing for silence
  double truePeak = 0;             // a linear factor of full scale
  double seconds = 0;
};

// `notAudio` tells whether a failure lies with the song itself.
Failure MeasureCarLoudness(const char* path, CarLoudness& measured, bool& notAudio);

// Fills the report's duration, and its loudness and gain when normalised.
Failure EncodeCarSong(const CarSongRequest& request, AudioModuleReport& report, bool& notAudio);

}  // namespace tunelark::audio
