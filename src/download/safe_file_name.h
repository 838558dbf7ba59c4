// File names made from texts of the web: a song's title can neither leave
// the target folder, nor name a device, nor be a name that Linux or Windows
// refuses.
#pragma once

#include <string>
#include <string_view>

#include "download/download_limits.h"

namespace tunelark {

// `utf8Name` as a single file name: path separators, control characters,
// the characters Windows forbids and bytes that are not UTF-8 become "_";
// leading dots and blanks, and trailing dots and blanks, are trimmed; a
// Windows device name (CON, NUL, COM1, ...) gets "_" after it; a name longer
// than kMaxSongFileNameBytes is cut on a character boundary, keeping its
// extension. Empty only when nothing usable is left.
std::string SafeFileName(std::string_view utf8Name);

// The title part of a song's file name: the title made safe, or, when
// nothing of it is left, the last path segment of the audio address without
// its extension, made safe likewise.
std::string SongFileTitle(std::string_view utf8Title, std::string_view audioAddress);

}  // namespace tunelark
