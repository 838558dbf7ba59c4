// Finishing through the module that holds FFmpeg, libebur128 and TagLib.
#include <mutex>

#include "finish/finish_module.h"
#include "platform/module_loader.h"
#include "finish/song_finish.h"

namespace tunelark {
namespace {

// Both entry points of the finishing module; each is null where it could not be loaded.
struct Functions {
  InspectSongFunction inspect = nullptr;
  FinishSongFunction finish = nullptr;
};

// call_once loads the functions a single time even when threads race here. Later calls return the
// same pair without trying again, so functions missing at the first call stay missing.
const Functions& Module() {
  static std::once_flag loaded;
  static Functions functions;
  std::call_once(loaded, [] {
    functions.inspect = reinterpret_cast<InspectSongFunction>(LoadModuleFunction(kFinishModuleName, kInspectFunction));
    functions.finish = reinterpret_cast<FinishSongFunction>(LoadModuleFunction(kFinishModuleName, kFinishFunction));
  });
  return functions;
}

// The module's C callback, handing the share on to the caller's function.
int TellProgress(void* context, double share) {
  // The caller's function answers true to go on, while the module stops on nonzero, so true
  // becomes 0 and false becomes 1.
  return (*static_cast<const FinishProgress*>(context))(share) ? 0 : 1;
}

FinishStep Call(FinishSongFunction function, const std::filesystem::path& file, std::string_view extension,
                const FinishSettings& settings, const std::filesystem::path& output, const FinishProgress& progress,
                MoreBytesFunction more = nullptr, void* context = nullptr) {
  FinishStep step;
  // Null when the module or this function failed to load; no request is made.
  if (function == nullptr) {
    step.outcome = FinishStep::Outcome::Failed;
    step.reason = "this installation cannot convert songs: " + std::string(kFinishModuleName) + " is missing";
    return step;
  }
  // Kept in a local so its c_str stays valid for the whole call into the module.
  const std::string extensionText(extension);
  // Without extraction the format is empty, meaning no conversion, and normalize is sent only with
  // extraction. Every pointer refers to a local or an argument that outlives the call.
  const FinishRequest request{file.c_str(),
                              extensionText.c_str(),
                              settings.extract ? settings.format.c_str() : "",
                              settings.quality.vbrLevel,
                              settings.quality.bitRate,
                              settings.replayGain ? 1 : 0,
                              settings.extract && settings.normalize ? 1 : 0,
                              output.c_str(),
                              progress ? TellProgress : nullptr,
                              progress ? const_cast<FinishProgress*>(&progress) : nullptr,
                              more,
                              context};
  // Zeroed, so fields the module leaves alone read 0 and reason is an empty string.
  FinishReport report{};
  switch (function(&request, &report)) {
    case kFinishDone: break;
    case kFinishNotAudio:
      step.outcome = FinishStep::Outcome::NotAudio;
      step.reason = report.reason;
      return step;
    // kFinishFailed, kFinishWholeFile and any other answer are all reported as Failed with the
    // module's reason.
    default:
      step.outcome = FinishStep::Outcome::Failed;
      step.reason = report.reason;
      return step;
  }
  step.inPlace = report.target == kFinishInPlace;
  step.extension = report.extension;
  step.facts.format = step.extension;
  step.facts.duration = report.duration;
  // Loudness and gain are copied only when measured; otherwise the step keeps its own defaults.
  if (report.measured != 0) {
    step.facts.loudness = report.loudness;
    step.facts.gain = report.gain;
  }
  return step;
}

}  // namespace

FinishStep FinishArrivingSong(const std::filesystem::path& file, std::string_view extension,
                              const FinishSettings& settings, const std::filesystem::path& output,
                              MoreBytesFunction more, void* context) {
  // An arriving song passes an empty progress, so no progress callback is sent; only the byte
  // callback and its context go to the module.
  return Call(Module().finish, file, extension, settings, output, {}, more, context);
}

// True only when both functions loaded. FinishingInstalled, by contrast, asks only whether the
// module's file is there.
bool FinishingAvailable() { return Module().inspect != nullptr && Module().finish != nullptr; }

bool FinishingInstalled() { return ModuleInstalled(kFinishModuleName); }

FinishStep InspectSong(const std::filesystem::path& file, std::string_view extension, const FinishSettings& settings) {
  // Inspecting passes an empty output path and no progress.
  return Call(Module().inspect, file, extension, settings, {}, {});
}

FinishStep FinishSong(const std::filesystem::path& file, std::string_view extension, const FinishSettings& settings,
                      const std::filesystem::path& output, const FinishProgress& progress) {
  return Call(Module().finish, file, extension, settings, output, progress);
}

}  // namespace tunelark
