// A downloaded song opened for reading: its first audio stream, read packet
// by packet or decoded frame by frame, so that no song is ever held whole.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "audio/module/arriving_file.h"
#include "audio/module/asf_header.h"
#include "audio/module/failure.h"
#include "audio/module/ffmpeg_handles.h"

namespace tunelark::audio {

class AudioSource {
 public:
  // The reason, in words, when the file holds no audio this build can read.
  // `copyOnly`: the packets will only be copied, never decoded, so MP4's
  // edit list is left to the copy's own (FFmpeg applies it to its index
  // in a second copy of that index, tens of bytes a packet).
  Failure Open(const char* path, bool copyOnly = false);
  // The same for a file still arriving, read once from front to back: the
  // song cannot be read a second time.
  Failure OpenArriving(ArrivingFile& file);

  AVFormatContext* Format() const { return format_.get(); }
  AVStream* Stream() const { return format_->streams[streamIndex_]; }
  AVCodecID CodecId() const { return Stream()->codecpar->codec_id; }
  // Whether the stream is raw AAC with ADTS headers, which MP4 cannot hold as it is.
  bool IsAdts() const;
  // Whether FFmpeg reads the file as `demuxer` (one of the names its
  // demuxer goes by, such as "m4a" of "mov,mp4,m4a,3gp,3g2,mj2").
  bool ReadsAs(std::string_view demuxer) const;
  // The length the file states, in seconds, when it states one rather than
  // leaving it to a guess from the bit rate.
  std::optional<double> StatedDuration() const;

  // Who NextPacket tells how far the reading got (AudioModuleRequest::progress),
  // and how many times the song will be read through in all.
  void TellProgress(int (*progress)(void*, double), void* context, int passes);

  // The audio stream's next packet; false at the end, with `failure` set
  // when the end was a read error or the one told of progress said stop.
  bool NextPacket(AVPacket* packet, Failure& failure);

  // Decodes the whole stream from the start, handing each frame to `sink`,
  // which may stop it with a reason. Fails when nothing decodes or the
  // audio ends well before the length the file states.
  Failure Decode(const std::function<Failure(const AVFrame&)>& sink);
  // The reason when `seconds` of audio fall well short of the stated length.
  Failure Shortfall(double seconds) const;
  // The samples Decode produced, at the decoder's rate.
  std::int64_t DecodedSamples() const { return decodedSamples_; }
  const AVCodecContext* Decoder() const { return decoder_.get(); }

 private:
  Failure Opened(AVFormatContext* opened, int error);
  Failure OpenDecoder();
  Failure Rewind();
  // False when the one told of progress wants the work stopped.
  bool ReportProgress();

  std::optional<AsfHeader> asf_;  // of a WMA song
  Reader reader_;                 // of an arriving file; outlives format_
  InputFile format_;
  int streamIndex_ = -1;
  Codec decoder_;
  std::int64_t decodedSamples_ = 0;
  bool read_ = false;  // packets were taken since opening
  int (*progress_)(void*, double) = nullptr;
  void* progressContext_ = nullptr;
  int passes_ = 1;
  int pass_ = 0;            // read-throughs begun before this one
  double toldShare_ = -1;   // the share last told
};

}  // namespace tunelark::audio
