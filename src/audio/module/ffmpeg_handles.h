// FFmpeg's objects owned by unique_ptr, and its error codes in words.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavcodec/bsf.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libswresample/swresample.h>
}

#include <memory>
#include <string>

namespace tunelark::audio {

// avformat_close_input takes the address of its pointer, so it frees the context and nulls only
// this by-value copy, not the unique_ptr's own pointer.
struct InputCloser {
  void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct OutputCloser {
  void operator()(AVFormatContext* context) const {
    // The I/O context is closed only when the format writes through one of its own, since formats
    // flagged AVFMT_NOFILE open none; the pb check covers a context freed before any file was
    // opened.
    if (context->pb != nullptr && (context->oformat->flags & AVFMT_NOFILE) == 0) avio_closep(&context->pb);
    avformat_free_context(context);
  }
};
struct CodecFreer {
  void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFreer {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ResamplerFreer {
  void operator()(SwrContext* context) const { swr_free(&context); }
};
// Unlike the other freers, av_audio_fifo_free takes the FIFO itself rather than the address of its
// pointer.
struct FifoFreer {
  void operator()(AVAudioFifo* fifo) const { av_audio_fifo_free(fifo); }
};
struct ParametersFreer {
  void operator()(AVCodecParameters* parameters) const { avcodec_parameters_free(&parameters); }
};
struct FilterFreer {
  void operator()(AVBSFContext* filter) const { av_bsf_free(&filter); }
};

using InputFile = std::unique_ptr<AVFormatContext, InputCloser>;
using OutputFile = std::unique_ptr<AVFormatContext, OutputCloser>;
using Codec = std::unique_ptr<AVCodecContext, CodecFreer>;
using Frame = std::unique_ptr<AVFrame, FrameFreer>;
using Packet = std::unique_ptr<AVPacket, PacketFreer>;
using Resampler = std::unique_ptr<SwrContext, ResamplerFreer>;
using SampleFifo = std::unique_ptr<AVAudioFifo, FifoFreer>;
using Parameters = std::unique_ptr<AVCodecParameters, ParametersFreer>;
using BitstreamFilter = std::unique_ptr<AVBSFContext, FilterFreer>;

// The buffer starts zeroed so the returned text is empty rather than uninitialised if av_strerror
// writes nothing into it.
inline std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace tunelark::audio
