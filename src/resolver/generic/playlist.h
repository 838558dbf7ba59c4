// Playlists that old players and radio pages point at instead of a song:
// ASX (also .wax, .wvx), M3U and M3U8, PLS and XSPF. The finder reads one
// to its first song; an HLS playlist is a stream cut into segments, no song.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/playlist_types.h"

namespace tunelark {

enum class PlaylistKind { Asx, M3u, Pls, Xspf };

// Whether an address's path ends in a playlist's extension (.asx, .wax,
// .wvx, .m3u, .m3u8, .pls, .xspf), in any case.
bool HasPlaylistExtension(std::string_view address);

// What a body is by its first bytes: an ASX's "<asx", "#EXTM3U", a PLS's
// "[playlist]", an XSPF's "<playlist" (blanks and a byte order mark
// before them aside). A headless M3U (one address a line) is told only
// with `m3uExpected`, which a Content-Type or an extension gives, and when
// its first entry is an absolute address or ends in an audio extension.
std::optional<PlaylistKind> PlaylistKindOf(std::string_view body, bool m3uExpected);

struct PlaylistSong {
  std::optional<std::string> address;  // the first song, raw as written
  bool stream = false;                 // an HLS playlist (#EXT-X-TARGETDURATION)
};

// The first song of a playlist of `kind`.
PlaylistSong FirstSongOf(PlaylistKind kind, std::string_view body);

// Every song of a playlist of `kind`, raw as written, in the playlist's
// order (a PLS's by the numbers of its FileN=); none of an HLS playlist,
// whose entries are pieces of one stream.
std::vector<std::string> SongsOf(PlaylistKind kind, std::string_view body);

}  // namespace tunelark
