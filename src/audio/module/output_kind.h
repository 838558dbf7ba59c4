// The kinds of file a song can be finished into: the extension, the codec,
// FFmpeg's encoder and muxer for each --audio-format.
#pragma once

#include <string_view>

#include "audio/module/ffmpeg_handles.h"

namespace tunelark::audio {

struct OutputKind {
  std::string_view format;     // as --audio-format names it
  std::string_view extension;  // without the dot
  AVCodecID codec;
  const char* encoder;
  const char* muxer;
  const char* demuxer;  // a name FFmpeg gives the file of this kind when it reads one
  int maxChannels;      // more are mixed down
};

inline constexpr OutputKind kOutputKinds[] = {
    {"mp3", "mp3", AV_CODEC_ID_MP3, "libmp3lame", "mp3", "mp3", 2},
    {"m4a", "m4a", AV_CODEC_ID_AAC, "aac", "ipod", "m4a", 8},
    {"opus", "opus", AV_CODEC_ID_OPUS, "libopus", "opus", "ogg", 2},
    {"flac", "flac", AV_CODEC_ID_FLAC, "flac", "flac", "flac", 8},
    {"wav", "wav", AV_CODEC_ID_PCM_S16LE, "pcm_s16le", "wav", "wav", 8},
};

inline const OutputKind* KindNamed(std::string_view format) {
  for (const OutputKind& kind : kOutputKinds) {
    if (kind.format == format) return &kind;
  }
  return nullptr;
}

inline const OutputKind* KindOfCodec(AVCodecID codec) {
  for (const OutputKind& kind : kOutputKinds) {
    if (kind.codec == codec) return &kind;
  }
  return nullptr;
}

}  // namespace tunelark::audio
