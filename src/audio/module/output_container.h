// The container a finished song is written into: its muxer options, header and end.
#pragma once

#include <cstring>

#include "audio/module/failure.h"
#include "audio/module/ffmpeg_handles.h"

namespace tunelark::audio {

// MP3 gets ID3v2.3, which Windows Explorer and car stereos read (2.4 they
// misread), and the Xing/Info header with the song's length, which the
// muxer writes into a seekable file when it is done.
inline AVDictionary* MuxerOptions(const char* muxer) {
  AVDictionary* options = nullptr;
  if (std::strcmp(muxer, "mp3") == 0) {
    av_dict_set(&options, "id3v2_version", "3", 0);
    av_dict_set(&options, "write_xing", "1", 0);
  }
  return options;
}

// Opens `path` for writing and writes the container's header.
inline Failure StartOutput(AVFormatContext* output, const char* path, const char* muxer) {
  if (const int error = avio_open(&output->pb, path, AVIO_FLAG_WRITE); error < 0) {
    return "cannot create the converted file (" + AvError(error) + ")";
  }
  AVDictionary* options = MuxerOptions(muxer);
  const int error = avformat_write_header(output, &options);
  av_dict_free(&options);
  if (error < 0) return "cannot write the " + std::string(muxer) + " header (" + AvError(error) + ")";
  return std::nullopt;
}

// Writes the container's end and checks that every byte reached the file.
inline Failure EndOutput(AVFormatContext* output) {
  if (const int error = av_write_trailer(output); error < 0) return "cannot finish the file (" + AvError(error) + ")";
  if (output->pb->error < 0) return "cannot write the file (" + AvError(output->pb->error) + ")";
  if (const int error = avio_closep(&output->pb); error < 0) return "cannot write the file (" + AvError(error) + ")";
  return std::nullopt;
}

}  // namespace tunelark::audio
