// What is asked of a downloaded song once it is complete: another audio
// format, ReplayGain tags, an even level. The command line fills it from
// its options, the download list from its settings.
#pragma once

#include <string>
#include <string_view>

namespace tunelark {

inline constexpr std::string_view kDefaultAudioFormat = "mp3";
inline constexpr int kDefaultVbrLevel = 2;
inline constexpr int kWorstVbrLevel = 10;

struct AudioQuality {
  int vbrLevel = kDefaultVbrLevel;  // LAME's VBR level, 0 the best
  long bitRate = 0;                 // bits a second; when set, in place of the level
};

// What the user asked of the song's audio.
struct AudioRequest {
  bool extract = false;                     // converted into `format`
  std::string format{kDefaultAudioFormat};  // "mp3", "m4a", "opus", "flac", "wav" or "best"
  AudioQuality quality;
  bool replayGain = false;  // ReplayGain tags written
  bool normalize = false;   // with `extract`: the gain applied to the samples
  bool keepOriginal = false;

  // Whether a downloaded song is finished at all.
  bool Any() const { return extract || replayGain; }
};

}  // namespace tunelark
