// What the download list makes of a song once it is downloaded: the format
// its file ends in, and whether its loudness is evened out.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "audio/audio_request.h"

namespace tunelark {

enum class SongFormat {
  Keep,  // the file as the site served it
  Mp3,
  M4a,
};

// The formats as the settings file and the state file name them ("keep",
// "mp3", "m4a"), and back; nothing for another word.
std::string_view SongFormatName(SongFormat format);
std::optional<SongFormat> SongFormatNamed(std::string_view name);

// A file name the user chose, with the extension of the format the song is
// converted to: "夜色.wma" in MP3 is "夜色.mp3"; a name already ending in
// it (any case), or any name kept as it comes, stays as it is.
std::filesystem::path NameInFormat(const std::filesystem::path& name, SongFormat format);

struct SongAudioChoice {
  SongFormat format = SongFormat::Keep;
  // ReplayGain tags, or for MP3 the gain applied to the audio itself, for
  // the players that ignore the tags.
  bool evenLoudness = false;

  // Whether a downloaded song is finished at all.
  bool Any() const { return format != SongFormat::Keep || evenLoudness; }
};

// What the song's path makes of a song the list finishes so: MP3 for
// players that read nothing else, with the gain in the samples for those
// that ignore ReplayGain too; the other formats get the tags.
AudioRequest AudioRequestOf(const SongAudioChoice& finish);

}  // namespace tunelark
