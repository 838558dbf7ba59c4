// What the ASF header of a WMA song states that FFmpeg does not pass on:
// whether the song is locked to a licence (DRM), which then decodes to
// noise or not at all, and how long the song is, which tells a song cut
// short from a short song.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tunelark::audio {

// The bytes that tell an ASF file from others: the header object's GUID,
// size, object count and two reserved bytes.
inline constexpr std::size_t kAsfHeadBytes = 30;

struct AsfHeader {
  bool isProtected = false;           // a content encryption object is there
  std::optional<double> playSeconds;  // the file properties' play duration, less the preroll
};

// The header of the bytes that open a file; nothing when they do not open
// with an ASF header.
std::optional<AsfHeader> ReadAsfHeader(std::string_view firstBytes);

// How many of the file's first bytes the header takes, as its first
// kAsfHeadBytes state it (at most what ReadAsfHeaderOfFile reads); 0 when
// they do not open an ASF header.
std::size_t AsfHeaderSize(std::string_view firstBytes);

// The same for the file at `path`.
std::optional<AsfHeader> ReadAsfHeaderOfFile(const char* path);

}  // namespace tunelark::audio
