// A song decoded and encoded anew into another kind of file, frame by
// frame, with an optional gain applied on the way.
#pragma once

#include "audio/module/audio_source.h"
#include "audio/module/loudness_meter.h"
#include "audio/module/output_kind.h"

namespace tunelark::audio {

struct EncodeSettings {
  const OutputKind* kind = nullptr;
  int vbrLevel = 2;     // LAME's VBR level, used when bitRate is 0
  long bitRate = 0;     // bits a second
  double gainDb = 0;    // applied to every sample
  int sampleRate = 0;   // forced, or 0 for the source's nearest the encoder takes
  int channels = 0;     // forced, or 0 for the source's up to the kind's most
};

// Encodes the source's audio into `path`. `meter`, when given, measures the
// audio as it goes into the encoder (after the gain), with its sample peak. `seconds` gets the
// length written. `sourceFault` tells whether a failure lies with the song
// rather than with writing the new file.
Failure EncodeSong(AudioSource& source, const char* path, const EncodeSettings& settings, LoudnessMeter* meter,
                   double& seconds, bool& sourceFault);

// The bit rate that stands for a LAME VBR level with the encoders that
// take a bit rate (AAC, Opus).
long BitRateOfVbrLevel(int level);

}  // namespace tunelark::audio
