// The media types under which servers send playlists: lists of songs, not
// songs, though some of them are named audio/*. A fetch reads such a
// response whole, and the finder reads it for its first song.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "text/ascii.h"

namespace tunelark {

// As many bytes as a playlist is read for: playlists are small, and a body
// past this is no playlist the finder follows.
inline constexpr std::size_t kPlaylistBytes = 256 * 1024;

inline constexpr std::array<std::string_view, 10> kPlaylistMediaTypes = {
    "audio/x-mpegurl",     "audio/mpegurl",  "application/vnd.apple.mpegurl", "application/x-mpegurl",
    "audio/x-scpls",       "video/x-ms-asf", "video/x-ms-wax",               "video/x-ms-wvx",
    "audio/x-ms-wax",      "application/xspf+xml",
};

// Whether a Content-Type value ("audio/x-mpegurl; charset=utf-8") names a
// playlist.
inline bool IsPlaylistMediaType(std::string_view contentType) {
  const std::string_view type = contentType.substr(0, contentType.find(';'));
  std::string_view trimmed = type;
  while (!trimmed.empty() && IsAsciiSpace(trimmed.front())) trimmed.remove_prefix(1);
  while (!trimmed.empty() && IsAsciiSpace(trimmed.back())) trimmed.remove_suffix(1);
  for (const std::string_view known : kPlaylistMediaTypes) {
    if (EqualsIgnoringAsciiCase(trimmed, known)) return true;
  }
  return false;
}

}  // namespace tunelark
