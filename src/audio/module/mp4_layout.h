// Where an MP4 file keeps its index (the movie box): before the audio, so
// that the song can be read while it arrives, or after it, so that nothing
// of it can be read until the whole file is there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace tunelark::audio {

enum class Mp4Layout {
  NotMp4,           // the file does not open with a file type box
  IndexFirst,       // the movie box comes before the media data
  IndexAfterAudio,  // the media data comes first, or the boxes cannot be told
};

// Up to `size` bytes at `offset`, fewer only at the file's end.
using ReadBytesAt = std::function<std::string(std::int64_t offset, std::size_t size)>;

// Walks the top-level boxes from the file's start, reading only their heads.
Mp4Layout Mp4LayoutOf(const ReadBytesAt& readAt);

}  // namespace tunelark::audio
