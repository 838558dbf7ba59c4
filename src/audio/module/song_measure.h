// A song decoded from start to end into a loudness meter.
#pragma once

#include "audio/module/audio_source.h"
#include "audio/module/loudness_meter.h"

namespace tunelark::audio {

// Feeds every sample of the source, at its own rate and channels, to
// `meter`, which it starts, with the true peak when asked.
Failure MeasureSong(AudioSource& source, LoudnessMeter& meter, bool truePeak);

}  // namespace tunelark::audio
