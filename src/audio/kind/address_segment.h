// The file name an audio address ends in, which tells the song's kind
// before anything is downloaded and names the song when nothing else does.
#pragma once

#include <string_view>

namespace tunelark {

// The last path segment of an address, without query and fragment; empty
// when the address has no path or ends in "/".
std::string_view LastPathSegment(std::string_view address);

// The segment without its extension ("12345" of "12345.mp3").
std::string_view WithoutExtension(std::string_view segment);

}  // namespace tunelark
