// Songs for the fixture site's audio addresses: small files that audio
// tools read as the kind their extension names (MP3 frames, an MP4 with
// its movie box, an ASF header), made here rather than kept as binaries.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tunelark::testing {

// The size the fixture site's songs are asked for.
inline constexpr std::size_t kFixtureSongBytes = std::size_t{1} << 20;

// A song of the kind of `extension` ("mp3", "m4a", "mp4", "wma"; anything
// else gets MP3 frames), `bytes` long or a little longer.
std::string FixtureSong(std::string_view extension, std::size_t bytes);

}  // namespace tunelark::testing
