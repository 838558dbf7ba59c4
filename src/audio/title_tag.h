// The song's title written into the downloaded file's own tags
// (--embed-metadata): ID3v2 for MP3, the title atom for M4A and MP4, the
// ASF title for WMA, Vorbis comments for FLAC, Opus and Ogg, ID3v2 in WAV.
// Builds without a tag library say so.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tunelark {

// Whether this build can write tags at all.
bool TitleTagsAvailable();

// Writes `utf8Title` as the title of the file, whose kind `extension` names
// (the file itself may carry another name, such as NAME.part). A kind
// without a title tag is left as it is. The reason when the file cannot be
// read as its kind or written.
std::optional<std::string> WriteTitleTag(const std::filesystem::path& file, std::string_view extension,
                                         std::string_view utf8Title);

}  // namespace tunelark
