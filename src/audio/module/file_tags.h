// Tags written into a song's file by TagLib, in the form each kind of file
// carries them: ID3v2.3 for MP3 and WAV, MP4 atoms (freeform
// ----:com.apple.iTunes: ones for ReplayGain) for M4A, Vorbis comments for
// FLAC, Opus and Ogg, ASF attributes for WMA. One switch over the kinds
// serves the title and the ReplayGain 2.0 track tags alike.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "audio/module/failure.h"

namespace tunelark::audio {

struct ReplayGainTexts {
  std::string gain;  // "-3.21 dB"
  std::string peak;  // a linear factor of full scale, "0.912345"
};

// What to set; what is left empty stays as the file has it.
struct SongTags {
  std::optional<std::string> utf8Title;
  std::optional<ReplayGainTexts> replayGain;
};

enum class TagsWritten {
  Written,
  NoTags,      // the kind has no tags this program writes: the file is left as it is
  Unreadable,  // not a file of the kind the extension names
  Unwritable,
};

// Writes `tags` into the file at `path`, whose kind `extension` names (the
// file itself may carry another name, such as NAME.part, which TagLib's
// guess by extension would not know).
TagsWritten WriteSongTags(const char* path, std::string_view extension, const SongTags& tags);

// The ReplayGain tags of a track at `gainDb` with its sample peak `peak`.
ReplayGainTexts ReplayGainTextsOf(double gainDb, double peak);

// Writes REPLAYGAIN_TRACK_GAIN and REPLAYGAIN_TRACK_PEAK into the file; a
// kind without tags is a failure here, since the tags were asked for.
Failure WriteReplayGain(const char* path, std::string_view extension, double gainDb, double peak);

}  // namespace tunelark::audio
