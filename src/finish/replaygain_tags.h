// ReplayGain 2.0 track tags in the form each kind of file carries them:
// ID3v2.3 TXXX frames for MP3 and WAV, freeform ----:com.apple.iTunes:
// atoms for M4A, Vorbis comments for FLAC, Opus and Ogg, ASF attributes
// for WMA.
#pragma once

#include <string_view>

#include "finish/failure.h"

namespace tunelark::finish {

// Writes REPLAYGAIN_TRACK_GAIN ("-3.21 dB") and REPLAYGAIN_TRACK_PEAK (a
// linear factor of full scale) into the file, whose kind `extension` names.
Failure WriteReplayGain(const char* path, std::string_view extension, double gainDb, double peak);

}  // namespace tunelark::finish
