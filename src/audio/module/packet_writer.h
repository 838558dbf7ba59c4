// Where a finished song's audio packets go: a file of the asked kind,
// opened, written packet by packet and completed. M4A gets a writer of its
// own that keeps four bytes a packet for its index; FFmpeg's MP4 muxer
// keeps about seventy, which a song of some hours would feel.
#pragma once

#include <memory>

#include "audio/module/failure.h"
#include "audio/module/ffmpeg_handles.h"
#include "audio/module/output_kind.h"

namespace tunelark::audio {

class PacketWriter {
 public:
  virtual ~PacketWriter() = default;
  // Takes the packet's data; its times are in the time base the writer was
  // opened with.
  virtual Failure Write(AVPacket& packet) = 0;
  // Writes the file's end and checks that every byte reached it.
  virtual Failure End() = 0;
};

// Whether an encoder for `kind` must put its configuration in the stream's
// parameters rather than into its packets.
bool WantsGlobalHeader(const OutputKind& kind);

// Opens `path` for the audio described by `audio`, whose packets carry
// times in `timeBase`, and writes the start of the file.
Failure OpenPacketWriter(const char* path, const OutputKind& kind, const AVCodecParameters& audio,
                         AVRational timeBase, std::unique_ptr<PacketWriter>& writer);

}  // namespace tunelark::audio
