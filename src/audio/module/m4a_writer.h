// AAC written as a plain M4A: the file type, the audio in one media data
// box, and the movie box with the index at the end, as players and tag
// editors expect it. The index keeps only what the movie box needs (each
// packet's size, runs of equal durations, a chunk's offset every few dozen
// packets), so a song of any length costs four bytes a packet.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "audio/module/packet_writer.h"

namespace tunelark::audio {

class M4aWriter final : public PacketWriter {
 public:
  ~M4aWriter() override;

  Failure Open(const char* path, const AVCodecParameters& audio, AVRational timeBase);
  Failure Write(AVPacket& packet) override;
  Failure End() override;

  struct Run {
    std::uint32_t count;  // packets in a row
    std::uint32_t delta;  // of this duration, in samples
  };

 private:
  Failure Put(const void* bytes, std::size_t size);
  std::string MovieBox() const;

  std::FILE* file_ = nullptr;
  std::int64_t rate_ = 0;           // the track's time scale: the sample rate
  AVRational timeBase_{};           // of the packets' times
  int channels_ = 0;
  std::int64_t frameSamples_ = 0;  // a packet's duration when it states none
  std::vector<std::uint8_t> config_;  // the decoder's configuration (AudioSpecificConfig)

  std::uint64_t mdatAt_ = 0;  // where the media data box starts
  std::uint64_t written_ = 0;  // bytes of audio in it
  std::vector<std::uint32_t> sizes_;
  std::vector<Run> runs_;
  std::vector<std::uint64_t> chunks_;  // offsets in the file
  std::int64_t first_ = 0;     // the first packet's time, in samples; below 0 for the encoder's delay
  std::int64_t position_ = 0;  // where the next packet starts
  bool started_ = false;

  // For the decoder's buffer and bit rates in the stream's description.
  std::uint32_t largest_ = 0;
  std::int64_t second_ = 0;
  std::uint64_t secondBytes_ = 0;
  std::uint64_t busiestSecond_ = 0;
};

}  // namespace tunelark::audio
