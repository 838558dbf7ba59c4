// A downloaded song finished through the audio module: converted,
// measured and tagged, for the command line and the download list alike.
// Builds without FFmpeg say they cannot.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "audio/audio_request.h"

namespace tunelark {

// What a finished song is: the facts -j prints.
struct AudioFacts {
  std::string format;   // the file's kind, as its extension
  double duration = 0;  // seconds
  std::optional<double> loudness;  // LUFS, when measured, before any gain
  std::optional<double> gain;      // dB: applied by --normalize, else the ReplayGain track gain
};

// What one piece of work on a song's audio (inspecting, finishing,
// converting as it arrives) came to.
struct AudioOutcome {
  enum class Status {
    Done,
    NotAudio,  // the song itself does not play: `reason` says why
    Failed,    // the finished file could not be made
  };
  Status outcome = Status::Done;
  std::string reason;
  bool inPlace = true;    // the file keeps its audio (measured and tagged at most)
  std::string extension;  // of the finished file
  AudioFacts facts;       // after Finish
};

// The name a converted song's file has until it is complete.
inline std::filesystem::path ConvertingName(const std::filesystem::path& target) {
  std::filesystem::path name = target;
  name += ".converting";
  return name;
}

// The reason of a song whose file does not play (AudioOutcome::Status::NotAudio).
inline std::string NotPlayable(std::string_view reason) {
  return "the file is not playable audio: " + std::string(reason);
}

// Whether this build and installation can finish songs.
bool FinishingAvailable();
// The same, told without loading the module, for a window that only shows
// its settings.
bool FinishingInstalled();

// What finishing `file`, whose kind `extension` names, would make of it.
AudioOutcome InspectSong(const std::filesystem::path& file, std::string_view extension, const AudioRequest& settings);

// Told now and then the share of the work done, from 0 to 1; answering
// false stops the work, which then fails.
using AudioProgress = std::function<bool(double share)>;

// Finishes `file`: in place when InspectSong said so, else into `output`.
// Output left by a failure is the caller's to remove.
AudioOutcome FinishSong(const std::filesystem::path& file, std::string_view extension, const AudioRequest& settings,
                      const std::filesystem::path& output, const AudioProgress& progress = {});

// Asked by a finishing that reads a song still arriving, before each read,
// with `context` and the reader's position: waits for bytes beyond it and
// answers how many there are, 0 once the whole song is there and read, or
// -1 to give up.
using MoreBytesFunction = long long (*)(void* context, long long position);

// Converts `file` into `output` while it is still being downloaded, when
// the song's kind and the settings allow reading it once from front to
// back; any other outcome than Done leaves the work to FinishSong once the
// download is complete.
AudioOutcome FinishArrivingSong(const std::filesystem::path& file, std::string_view extension,
                              const AudioRequest& settings, const std::filesystem::path& output,
                              MoreBytesFunction more, void* context);

}  // namespace tunelark
