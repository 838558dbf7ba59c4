/*
 * Looks each audio module function up by name through the platform loader and keeps all five
 * pointers in one table built on first use.
 */
#include "audio/loaded_audio_module.h"

#include "platform/module_loader.h"

namespace tunelark {
namespace {

template <typename Function>
Function Find(const char* name) {
  return reinterpret_cast<Function>(LoadModuleFunction(kAudioModuleName, name));
}

}  // namespace

const AudioModuleFunctions& LoadedAudioModule() {
  // Loaded by the first caller, whichever thread it runs on.
  static const AudioModuleFunctions functions{Find<InspectSongFunction>(kInspectSongName),
                                              Find<FinishSongFunction>(kFinishSongName),
                                              Find<WriteTitleTagFunction>(kWriteTitleTagName),
                                              Find<MeasureLoudnessFunction>(kMeasureLoudnessName),
                                              Find<EncodeCarSongFunction>(kEncodeCarSongName)};
  // Lookups are never retried: a function missing at the first call stays null for the program's
  // life.
  return functions;
}

}  // namespace tunelark
