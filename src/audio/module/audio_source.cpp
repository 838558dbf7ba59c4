/*
 * Opens a song with FFmpeg, either from a path or from bytes that are still arriving, picks its
 * best audio stream and opens a decoder for it, then decodes it frame by frame into a caller's
 * sink. Open or OpenArriving must succeed before anything else is used; both end in Opened, which
 * fills format_, streamIndex_ and decoder_. Each Decode after the first rewinds to the start and
 * counts another pass, so progress runs across all the read-throughs set by TellProgress. A decode
 * fails on too many broken packets, on no samples at all, or on a result much shorter than the
 * stated length.
 */
#include "audio/module/audio_source.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tunelark::audio {
namespace {

// Samples a song may fall short of its stated length before it counts as
// cut off: encoders' padding and a container's rounding stay well below.
constexpr double kShortfallSeconds = 0.5;
constexpr double kShortfallShare = 0.02;
// Broken packets a song may hold before it counts as unplayable.
constexpr int kMaxBrokenPackets = 32;
// Progress is told in steps of a thousandth at the finest.
constexpr double kProgressStep = 0.001;

constexpr const char* kProtectedWma = "it is a protected WMA (DRM), which only its licence opens";

}  // namespace

Failure AudioSource::Open(const char* path, bool copyOnly) {
  // The ASF header is read before FFmpeg sees the file, so a protected WMA is refused with its own
  // reason; asf_ also supplies the stated length later.
  asf_ = ReadAsfHeaderOfFile(path);
  if (asf_ && asf_->isProtected) return kProtectedWma;
  AVFormatContext* opened = nullptr;
  AVDictionary* options = nullptr;
  // The encoder's delay then comes as the first packet's time below zero.
  if (copyOnly) av_dict_set(&options, "advanced_editlist", "0", 0);
  // On return FFmpeg leaves in the dictionary only the options it did not take, so it is still
  // freed here.
  const int error = avformat_open_input(&opened, path, nullptr, &options);
  av_dict_free(&options);
  return Opened(opened, error);
}

Failure AudioSource::OpenArriving(ArrivingFile& file) {
  // A WMA's header comes first and whole, so its protection and stated
  // length are known before the audio; FFmpeg then reads the packets that
  // follow it in order, never seeking beyond what has arrived.
  if (const std::size_t header = AsfHeaderSize(file.ReadAt(0, kAsfHeadBytes)); header > 0) {
    // The first read of a fixed head only learns the header's size; the second read fetches the
    // whole header. Abandoned is checked only after those reads have waited on the download.
    asf_ = ReadAsfHeader(file.ReadAt(0, header));
    if (file.Abandoned()) return "the download started over";
    if (asf_ && asf_->isProtected) return kProtectedWma;
  }
  reader_.reset(file.NewReader());
  AVFormatContext* opened = avformat_alloc_context();
  if (!reader_ || opened == nullptr) {
    avformat_free_context(opened);
    return "out of memory";
  }
  opened->pb = reader_.get();
  // The flag marks pb as the caller's own, so closing the format does not close reader_, which
  // keeps ownership of it.
  opened->flags |= AVFMT_FLAG_CUSTOM_IO;
  const int error = avformat_open_input(&opened, nullptr, nullptr, nullptr);
  return Opened(opened, error);
}

// A failed avformat_open_input frees the context itself, so format_ takes ownership only on
// success.
Failure AudioSource::Opened(AVFormatContext* opened, int openError) {
  if (openError < 0) {
    // The file's own trouble (missing, unreadable) is worth its words; any
    // other answer only means FFmpeg found no format it knows in the bytes,
    // and its errno text ("Operation not permitted") would mislead.
    const bool fileTrouble = openError == AVERROR(ENOENT) || openError == AVERROR(EACCES) ||
                             openError == AVERROR(EISDIR) || openError == AVERROR(ENOMEM);
    if (!fileTrouble) return "no audio format recognised";
    return "no audio format recognised (" + AvError(openError) + ")";
  }
  format_.reset(opened);
  if (const int error = avformat_find_stream_info(format_.get(), nullptr); error < 0) {
    return "its streams cannot be read (" + AvError(error) + ")";
  }
  streamIndex_ = av_find_best_stream(format_.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (streamIndex_ < 0) return "it holds no audio stream";
  if (avcodec_find_decoder(CodecId()) == nullptr) {
    return std::string("no decoder for its ") + avcodec_get_name(CodecId()) + " audio";
  }
  return OpenDecoder();
}

bool AudioSource::IsAdts() const {
  return CodecId() == AV_CODEC_ID_AAC && ReadsAs("aac");
}

// FFmpeg names a demuxer by a comma-separated list, such as "mov,mp4,m4a,3gp,3g2,mj2", and each
// whole name is compared in turn.
bool AudioSource::ReadsAs(std::string_view demuxer) const {
  std::string_view names = format_->iformat->name;
  while (!names.empty()) {
    const std::size_t comma = names.find(',');
    if (names.substr(0, comma) == demuxer) return true;
    names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
  }
  return false;
}

std::optional<double> AudioSource::StatedDuration() const {
  // FFmpeg takes a WMA's length from its packets, which a cut file lacks.
  if (asf_ && asf_->playSeconds) return asf_->playSeconds;
  // A length estimated from the bit rate is only a guess, so there is no stated length, and
  // Shortfall then never fails.
  if (format_->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE) return std::nullopt;
  const AVStream* stream = Stream();
  if (stream->duration > 0 && stream->duration != AV_NOPTS_VALUE) return stream->duration * av_q2d(stream->time_base);
  if (format_->duration > 0) return static_cast<double>(format_->duration) / AV_TIME_BASE;
  return std::nullopt;
}

void AudioSource::TellProgress(int (*progress)(void*, double), void* context, int passes) {
  progress_ = progress;
  progressContext_ = context;
  passes_ = std::max(passes, 1);
}

// The share is (pass_ + read) / passes_: with 2 passes and the second one half read, (1 + 0.5) / 2
// = 0.75. The callback is called only once the share has grown by a thousandth, and a nonzero
// answer from it turns into false.
bool AudioSource::ReportProgress() {
  if (progress_ == nullptr || format_->pb == nullptr) return true;
  const std::int64_t size = avio_size(format_->pb);
  const std::int64_t at = avio_tell(format_->pb);
  const double read = size > 0 && at >= 0 ? std::min(static_cast<double>(at) / static_cast<double>(size), 1.0) : 0;
  const double share = std::min((pass_ + read) / passes_, 1.0);
  if (share < toldShare_ + kProgressStep) return true;
  toldShare_ = share;
  return progress_(progressContext_, share) == 0;
}

// read_ tells the next Decode that it must rewind first; packets of other streams are dropped.
bool AudioSource::NextPacket(AVPacket* packet, Failure& failure) {
  read_ = true;
  if (!ReportProgress()) {
    failure = "stopped";
    return false;
  }
  while (true) {
    const int error = av_read_frame(format_.get(), packet);
    if (error == AVERROR_EOF) return false;
    if (error < 0) {
      failure = "reading it failed (" + AvError(error) + ")";
      return false;
    }
    if (packet->stream_index == streamIndex_) return true;
    av_packet_unref(packet);
  }
}

Failure AudioSource::Shortfall(double seconds) const {
  const auto stated = StatedDuration();
  // With a stated 200 s, the floor is 200 × 0.98 − 0.5 = 195.5 s, so 195 s decoded fails while 196
  // s passes.
  if (!stated || seconds >= *stated * (1 - kShortfallShare) - kShortfallSeconds) return std::nullopt;
  char text[128];
  std::snprintf(text, sizeof text, "the song is cut short: %.1f s of %.1f s", seconds, *stated);
  return std::string(text);
}

// The first Decode on a freshly opened source does not seek and leaves pass_ at 0. Flushing the
// decoder drops frames left over from the last pass, and the failure text carries the first seek's
// error.
Failure AudioSource::Rewind() {
  if (!read_) return std::nullopt;
  ++pass_;
  if (const int error = av_seek_frame(format_.get(), streamIndex_, 0, AVSEEK_FLAG_BACKWARD); error < 0) {
    // Some demuxers seek only by byte.
    if (av_seek_frame(format_.get(), streamIndex_, 0, AVSEEK_FLAG_BYTE) < 0) {
      return "it cannot be read a second time (" + AvError(error) + ")";
    }
  }
  avcodec_flush_buffers(decoder_.get());
  return std::nullopt;
}

Failure AudioSource::OpenDecoder() {
  const AVCodec* codec = avcodec_find_decoder(CodecId());
  decoder_.reset(avcodec_alloc_context3(codec));
  if (!decoder_) return "out of memory";
  if (avcodec_parameters_to_context(decoder_.get(), Stream()->codecpar) < 0) return "its audio parameters are invalid";
  decoder_->pkt_timebase = Stream()->time_base;
  if (const int error = avcodec_open2(decoder_.get(), codec, nullptr); error < 0) {
    return std::string("its ") + avcodec_get_name(CodecId()) + " audio cannot be decoded (" + AvError(error) + ")";
  }
  return std::nullopt;
}

Failure AudioSource::Decode(const std::function<Failure(const AVFrame&)>& sink) {
  if (auto failure = Rewind()) return failure;
  decodedSamples_ = 0;
  Packet packet(av_packet_alloc());
  Frame frame(av_frame_alloc());
  if (!packet || !frame) return "out of memory";
  int broken = 0;
  std::string lastError;
  Failure readFailure;

  // Frames come out until the decoder wants more input (EAGAIN) or is fully drained (EOF). Errors
  // from receiving a frame count against the same limit as errors from sending a packet, and a
  // failure from the sink stops the decode at once.
  const auto drain = [&]() -> Failure {
    while (true) {
      const int error = avcodec_receive_frame(decoder_.get(), frame.get());
      if (error == AVERROR(EAGAIN) || error == AVERROR_EOF) return std::nullopt;
      if (error < 0) {
        lastError = AvError(error);
        if (++broken > kMaxBrokenPackets) return "its audio does not decode (" + lastError + ")";
        continue;
      }
      decodedSamples_ += frame->nb_samples;
      Failure failure = sink(*frame);
      av_frame_unref(frame.get());
      if (failure) return failure;
    }
  };

  // Once NextPacket gives false, at end of file or on a read error, a null packet puts the decoder
  // into draining, so its last frames still reach the sink before the loop ends.
  bool more = true;
  while (more) {
    more = NextPacket(packet.get(), readFailure);
    const int error = avcodec_send_packet(decoder_.get(), more ? packet.get() : nullptr);
    if (more) av_packet_unref(packet.get());
    if (error < 0 && error != AVERROR(EAGAIN)) {
      lastError = AvError(error);
      if (++broken > kMaxBrokenPackets) return "its audio does not decode (" + lastError + ")";
    }
    if (auto failure = drain()) return failure;
  }
  // A read error shows only when nothing decoded; after some audio, a read error is judged by the
  // shortfall test instead.
  if (decodedSamples_ == 0) {
    return readFailure ? *readFailure
                       : "no audio decodes from it" + (lastError.empty() ? std::string() : " (" + lastError + ")");
  }
  // nb_samples counts per channel, so the length is samples over the rate: 8,820,000 samples at
  // 44,100 Hz make 200 s.
  return Shortfall(static_cast<double>(decodedSamples_) / decoder_->sample_rate);
}

}  // namespace tunelark::audio
