/*
 * Chooses how a song's packets reach the file: AAC goes to M4aWriter, and every other kind goes to
 * a writer around FFmpeg's output context. OpenPacketWriter hands the writer over even when Open
 * fails, so the caller always owns what was made. WantsGlobalHeader is asked before encoding, so
 * the encoder knows where its configuration goes.
 */
#include "audio/module/packet_writer.h"

#include <cstring>

#include "audio/module/m4a_writer.h"
#include "audio/module/output_container.h"

namespace tunelark::audio {
namespace {

// In kOutputKinds only the m4a entry has the AAC codec, so the codec alone picks the M4A path.
bool IsM4a(const OutputKind& kind) { return kind.codec == AV_CODEC_ID_AAC; }

// Any other kind through FFmpeg's muxer, which keeps nothing a packet for
// these kinds (MP3, Ogg, FLAC, WAV).
class MuxerWriter final : public PacketWriter {
 public:
  Failure Open(const char* path, const OutputKind& kind, const AVCodecParameters& audio, AVRational timeBase) {
    timeBase_ = timeBase;
    AVFormatContext* opened = nullptr;
    if (avformat_alloc_output_context2(&opened, nullptr, kind.muxer, path) < 0) {
      return "this system's FFmpeg cannot write " + std::string(kind.muxer);
    }
    output_.reset(opened);
    stream_ = avformat_new_stream(opened, nullptr);
    if (stream_ == nullptr || avcodec_parameters_copy(stream_->codecpar, &audio) < 0) return "out of memory";
    // A tag of 0 lets the muxer choose the tag its own container uses, instead of keeping the one
    // copied from the source's parameters.
    stream_->codecpar->codec_tag = 0;
    stream_->time_base = timeBase;
    return StartOutput(opened, path, kind.muxer);
  }

  Failure Write(AVPacket& packet) override {
    // avformat_write_header may replace the stream's time base, so packets still in the time base
    // given to Open are rescaled here.
    av_packet_rescale_ts(&packet, timeBase_, stream_->time_base);
    packet.stream_index = stream_->index;
    // A byte position taken from the source file has no meaning in the new one.
    packet.pos = -1;
    if (const int error = av_interleaved_write_frame(output_.get(), &packet); error < 0) {
      return "cannot write the file (" + AvError(error) + ")";
    }
    return std::nullopt;
  }

  Failure End() override { return EndOutput(output_.get()); }

 private:
  OutputFile output_;
  AVStream* stream_ = nullptr;
  AVRational timeBase_{};
};

}  // namespace

bool WantsGlobalHeader(const OutputKind& kind) {
  // M4aWriter keeps the decoder configuration for its movie box, so AAC for it must carry that
  // configuration in the stream parameters.
  if (IsM4a(kind)) return true;
  const AVOutputFormat* format = av_guess_format(kind.muxer, nullptr, nullptr);
  return format != nullptr && (format->flags & AVFMT_GLOBALHEADER) != 0;
}

Failure OpenPacketWriter(const char* path, const OutputKind& kind, const AVCodecParameters& audio,
                         AVRational timeBase, std::unique_ptr<PacketWriter>& writer) {
  if (IsM4a(kind)) {
    auto m4a = std::make_unique<M4aWriter>();
    Failure failure = m4a->Open(path, audio, timeBase);
    // The writer is handed over even when Open failed, so the caller can end or drop what was
    // opened.
    writer = std::move(m4a);
    return failure;
  }
  auto muxer = std::make_unique<MuxerWriter>();
  Failure failure = muxer->Open(path, kind, audio, timeBase);
  writer = std::move(muxer);
  return failure;
}

}  // namespace tunelark::audio
