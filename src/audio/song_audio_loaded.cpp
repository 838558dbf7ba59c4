// Finishing through the audio module, which holds FFmpeg, libebur128 and
// TagLib.
#include "audio/song_audio.h"

#include "audio/loaded_audio_module.h"
#include "platform/module_loader.h"
#include "text/utf8_path.h"

namespace tunelark {
namespace {

// The module's C callback, handing the share on to the caller's function.
int TellProgress(void* context, double share) {
  // Returns 0 when the caller's function answers true (go on) and 1 when it answers false;
  // `context` must point at an AudioProgress, which Call keeps true by passing this callback only
  // together with `&progress`.
  return (*static_cast<const AudioProgress*>(context))(share) ? 0 : 1;
}

// The one path shared by inspecting, finishing and finishing a song still arriving: a null
// `function` (the module or that entry point was not loaded) fails at once, with a reason naming
// the module.
AudioOutcome Call(FinishSongFunction function, const std::filesystem::path& file, std::string_view extension,
                const AudioRequest& settings, const std::filesystem::path& output, const AudioProgress& progress,
                MoreBytesFunction more = nullptr, void* context = nullptr) {
  AudioOutcome step;
  if (function == nullptr) {
    step.outcome = AudioOutcome::Status::Failed;
    step.reason = "this installation cannot convert songs: " + std::string(kAudioModuleName) + " is missing";
    return step;
  }
  // The module takes UTF-8 names on every system.
  const std::string source = PathUtf8(file);
  const std::string target = PathUtf8(output);
  const std::string extensionText(extension);
  // The request holds only `c_str()` pointers, so `source`, `target` and `extensionText` must live
  // until `function` returns. The format is sent only when extracting, normalizing only when
  // extracting too, and an empty `progress` sends no callback and no context.
  const AudioModuleRequest request{source.c_str(),
                              extensionText.c_str(),
                              settings.extract ? settings.format.c_str() : "",
                              settings.quality.vbrLevel,
                              settings.quality.bitRate,
                              settings.replayGain ? 1 : 0,
                              settings.extract && settings.normalize ? 1 : 0,
                              target.c_str(),
                              progress ? TellProgress : nullptr,
                              progress ? const_cast<AudioProgress*>(&progress) : nullptr,
                              more,
                              context};
  AudioModuleReport report{};
  // Only kAnswerDone goes on to read the report; kAnswerNotAudio becomes NotAudio and every other
  // code becomes Failed, both carrying the module's own reason.
  switch (function(&request, &report)) {
    case kAnswerDone: break;
    case kAnswerNotAudio:
      step.outcome = AudioOutcome::Status::NotAudio;
      step.reason = report.reason;
      return step;
    default:
      step.outcome = AudioOutcome::Status::Failed;
      step.reason = report.reason;
      return step;
  }
  // The module chooses the resulting extension, and the format fact is taken from it rather than
  // from the requested format.
  step.inPlace = report.target == kTreatInPlace;
  step.extension = report.extension;
  step.facts.format = step.extension;
  step.facts.duration = report.duration;
  // Loudness and gain are copied only when the module says it measured them; otherwise the facts
  // keep their defaults.
  if (report.measured != 0) {
    step.facts.loudness = report.loudness;
    step.facts.gain = report.gain;
  }
  return step;
}

}  // namespace

AudioOutcome FinishArrivingSong(const std::filesystem::path& file, std::string_view extension,
                              const AudioRequest& settings, const std::filesystem::path& output,
                              MoreBytesFunction more, void* context) {
  // No progress callback here: an empty AudioProgress makes Call send none, while `more` and
  // `context` pass through to the module unchanged.
  return Call(LoadedAudioModule().finish, file, extension, settings, output, {}, more, context);
}

// Both entry points must be loaded, since InspectSong and FinishSong each fail without their own.
bool FinishingAvailable() { return LoadedAudioModule().inspect != nullptr && LoadedAudioModule().finish != nullptr; }

bool FinishingInstalled() { return ModuleInstalled(kAudioModuleName); }

AudioOutcome InspectSong(const std::filesystem::path& file, std::string_view extension, const AudioRequest& settings) {
  // Inspecting passes an empty output path and no progress.
  return Call(LoadedAudioModule().inspect, file, extension, settings, {}, {});
}

AudioOutcome FinishSong(const std::filesystem::path& file, std::string_view extension, const AudioRequest& settings,
                      const std::filesystem::path& output, const AudioProgress& progress) {
  return Call(LoadedAudioModule().finish, file, extension, settings, output, progress);
}

}  // namespace tunelark
