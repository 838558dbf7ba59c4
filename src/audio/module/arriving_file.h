// A download's unfinished file read while it grows: a read that reaches
// the bytes written so far waits for more, or for the end of the transfer,
// instead of ending the song there.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "audio/module/failure.h"
#include "audio/module/ffmpeg_handles.h"
#include "platform/positional_reader.h"

namespace tunelark::audio {

// Asked before each read: how many bytes lie beyond `position` once some
// do, 0 at the end of the whole song, -1 to give up.
using MoreBytes = long long (*)(void* context, long long position);

class ArrivingFile {
 public:
  ArrivingFile(MoreBytes more, void* context) : more_(more), context_(context) {}
  ArrivingFile(const ArrivingFile&) = delete;
  ArrivingFile& operator=(const ArrivingFile&) = delete;

  Failure Open(const char* path);
  // Up to `size` bytes at `offset`, fewer only at the song's end.
  std::string ReadAt(std::int64_t offset, std::size_t size);
  // Whether the caller gave the reading up.
  bool Abandoned() const { return abandoned_; }
  // A reader for FFmpeg that goes through the file once, front to back.
  AVIOContext* NewReader();

 private:
  static int ReadPacket(void* opaque, std::uint8_t* buffer, int size);
  // Reads at `position_` and moves on; 0 at the end, below 0 when given up.
  int ReadOn(std::uint8_t* buffer, std::size_t size);

  MoreBytes more_;
  void* context_;
  PositionalReader file_;
  std::int64_t position_ = 0;
  bool abandoned_ = false;
};

// An AVIOContext made by ArrivingFile::NewReader, with its buffer.
struct ReaderFreer {
  void operator()(AVIOContext* reader) const {
    av_freep(&reader->buffer);
    avio_context_free(&reader);
  }
};
using Reader = std::unique_ptr<AVIOContext, ReaderFreer>;

}  // namespace tunelark::audio
