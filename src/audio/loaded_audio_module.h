// The audio module's functions, looked up once, on first use, for the
// whole program: each one is null when the module or the function is
// missing from this installation.
#pragma once

#include "audio/module/audio_module_interface.h"

namespace tunelark {

struct AudioModuleFunctions {
  InspectSongFunction inspect = nullptr;
  FinishSongFunction finish = nullptr;
  WriteTitleTagFunction writeTitleTag = nullptr;
  MeasureLoudnessFunction measureLoudness = nullptr;
  EncodeCarSongFunction encodeCarSong = nullptr;
};

const AudioModuleFunctions& LoadedAudioModule();

}  // namespace tunelark
