// The file name a song is saved under, from the file name template.
#pragma once

#include <string>
#include <string_view>

namespace tunelark {

// The template filled in: the title as the user reads it (UTF-8; the audio
// address's file name when it has none), `extension`, the site's key and
// the audio address's file name without extension, as one safe name.
std::string SongFileName(std::string_view utf8Title, std::string_view audioAddress, std::string_view siteKey,
                         std::string_view outputTemplate, std::string_view extension);

}  // namespace tunelark
