// The ID3v2.3 tag at the front of a song on the stick, made as bytes so
// that the song is written to the stick in one pass: the title in UTF-16,
// which head units that show Chinese titles look for, and the track.
#pragma once

#include <string>
#include <string_view>

namespace tunelark {

// The whole tag: its header, a TIT2 frame (UTF-16 with its byte order
// mark) and a TRCK frame (the number in Latin-1), no padding. A byte of
// the title that is not UTF-8 becomes U+FFFD.
std::string CarId3v2Tag(std::string_view utf8Title, int track);

}  // namespace tunelark
