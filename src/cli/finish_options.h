// What the command line asks of each downloaded song once it is complete:
// another audio format (-x), ReplayGain tags, an even level.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "audio/audio_request.h"

namespace tunelark {

inline constexpr std::string_view kAudioFormats[] = {"mp3", "m4a", "opus", "flac", "wav", "best"};

// "mp3", "m4a", "opus", "flac", "wav" or "best" as the list names them,
// in any case; nothing for another word.
std::optional<std::string> ParseAudioFormat(std::string_view text);

// A VBR level from 0 to 10, or a bit rate such as "192K", "192k" or
// "192000"; nothing for anything else.
std::optional<AudioQuality> ParseAudioQuality(std::string_view text);

// The formats, as a usage text lists them: "mp3, m4a, ..., best".
std::string AudioFormatList();

}  // namespace tunelark
