/*
 * Encodes the frames an AudioSource decodes into a file of the requested kind. Encoding opens the
 * encoder and the packet writer first. Each decoded frame is then resampled to interleaved float
 * at the encoder's rate and layout, scaled by the fixed gain, given to the loudness meter if there
 * is one, and queued in a FIFO. The FIFO is emptied in frames of the encoder's size, converted to
 * the encoder's own sample format when that differs. Finish flushes the resampler, the queue's
 * remainder and the encoder, then ends the file; EncodeSong runs these steps in order and tells
 * source failures from encoder ones.
 */
#include "audio/module/audio_encoder.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "audio/module/packet_writer.h"

namespace tunelark::audio {
namespace {

// Samples handed to an encoder that takes frames of any size.
constexpr int kVariableFrameSamples = 4096;

// Example with rates 32000, 44100 and 48000: a 22050 source gets 32000 and a 96000 source gets
// 48000; no list means any rate, so the source's own.
int RateFor(const AVCodec* encoder, int sourceRate) {
  if (encoder->supported_samplerates == nullptr) return sourceRate;
  int best = 0;
  for (const int* rate = encoder->supported_samplerates; *rate != 0; ++rate) {
    if (*rate == sourceRate) return sourceRate;
    // The lowest rate above the source's, else the highest below it.
    if (best == 0 || (*rate > sourceRate ? (best < sourceRate || *rate < best) : (best < sourceRate && *rate > best))) {
      best = *rate;
    }
  }
  return best;
}

AVSampleFormat SampleFormatFor(const AVCodec* encoder, const AVCodecContext* decoder) {
  // Deep means samples wider than 16 bits at the source: a decoder giving 32-bit samples that
  // state 16 raw bits does not count.
  const bool deep = av_get_bytes_per_sample(decoder->sample_fmt) > 2 && decoder->bits_per_raw_sample != 16;
  const AVSampleFormat* formats = encoder->sample_fmts;
  if (formats == nullptr) return AV_SAMPLE_FMT_FLTP;
  for (const AVSampleFormat wanted : {AV_SAMPLE_FMT_FLTP, AV_SAMPLE_FMT_FLT}) {
    for (const AVSampleFormat* format = formats; *format != AV_SAMPLE_FMT_NONE; ++format) {
      if (*format == wanted) return wanted;
    }
  }
  // Integer formats only (FLAC, WAV): 32 bits where the source has more than 16.
  for (const AVSampleFormat* format = formats; *format != AV_SAMPLE_FMT_NONE; ++format) {
    if (deep == (av_get_bytes_per_sample(*format) > 2)) return *format;
  }
  // When no integer format matches the width, the encoder's first format is used.
  return formats[0];
}

class Encoding {
 public:
  Encoding(AudioSource& source, const EncodeSettings& settings, LoudnessMeter* meter)
      : source_(source), settings_(settings), meter_(meter), gain_(static_cast<float>(std::pow(10.0, settings.gainDb / 20))) {}

  Failure Open(const char* path) {
    const AVCodec* codec = avcodec_find_encoder_by_name(settings_.kind->encoder);
    if (codec == nullptr) return "this system's FFmpeg has no " + std::string(settings_.kind->encoder) + " encoder";
    const AVCodecContext* decoder = source_.Decoder();
    encoder_.reset(avcodec_alloc_context3(codec));
    if (!encoder_) return "out of memory";
    // A zero rate or channel count in the settings follows the source, with the channels capped at
    // the kind's maximum.
    encoder_->sample_rate = settings_.sampleRate != 0 ? settings_.sampleRate : RateFor(codec, decoder->sample_rate);
    av_channel_layout_default(&encoder_->ch_layout,
                              settings_.channels != 0
                                  ? settings_.channels
                                  : std::min(decoder->ch_layout.nb_channels, settings_.kind->maxChannels));
    encoder_->sample_fmt = SampleFormatFor(codec, decoder);
    encoder_->time_base = AVRational{1, encoder_->sample_rate};
    // MP3 without a bit rate encodes by quality at the VBR level. MP3 with a bit rate, AAC and
    // Opus take a bit rate, from the level's table when none is set, so level 2 gives 190000.
    // Other codecs get neither.
    if (settings_.kind->codec == AV_CODEC_ID_MP3 && settings_.bitRate == 0) {
      encoder_->flags |= AV_CODEC_FLAG_QSCALE;
      encoder_->global_quality = FF_QP2LAMBDA * settings_.vbrLevel;
    } else if (settings_.kind->codec == AV_CODEC_ID_MP3 || settings_.kind->codec == AV_CODEC_ID_AAC ||
               settings_.kind->codec == AV_CODEC_ID_OPUS) {
      encoder_->bit_rate = settings_.bitRate != 0 ? settings_.bitRate : BitRateOfVbrLevel(settings_.vbrLevel);
    }

    // Must be set before avcodec_open2, which is when the encoder builds its extradata.
    if (WantsGlobalHeader(*settings_.kind)) encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (const int error = avcodec_open2(encoder_.get(), codec, nullptr); error < 0) {
      return "the " + std::string(settings_.kind->encoder) + " encoder refused the song (" + AvError(error) + ")";
    }
    // Copied after opening so that the parameters carry what the open encoder settled.
    Parameters parameters(avcodec_parameters_alloc());
    if (!parameters || avcodec_parameters_from_context(parameters.get(), encoder_.get()) < 0) return "out of memory";
    if (auto failure = OpenPacketWriter(path, *settings_.kind, *parameters, encoder_->time_base, output_)) {
      return failure;
    }
    // Fixed-size encoders get exactly frame_size samples per frame; the rest take blocks of 4096.
    frameSamples_ = (encoder_->frame_size > 0 && !(codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE))
                        ? encoder_->frame_size
                        : kVariableFrameSamples;
    channels_ = encoder_->ch_layout.nb_channels;
    // The queue holds interleaved float whatever the encoder takes; its first room is two frames,
    // and writing grows it.
    fifo_.reset(av_audio_fifo_alloc(AV_SAMPLE_FMT_FLT, channels_, frameSamples_ * 2));
    packet_.reset(av_packet_alloc());
    if (!fifo_ || !packet_) return "out of memory";
    if (meter_ != nullptr && !meter_->Start(channels_, encoder_->sample_rate, false)) return "out of memory";
    return std::nullopt;
  }

  Failure Take(const AVFrame& frame) {
    // Opened from the first frame, the first point where the input's format, layout and rate are
    // known; later frames reuse it.
    if (!resampler_) {
      if (auto failure = OpenResampler(frame)) return failure;
    }
    // An upper bound on what this frame plus the samples the resampler holds can yield.
    const int room = swr_get_out_samples(resampler_.get(), frame.nb_samples);
    return Convert(const_cast<const uint8_t**>(frame.extended_data), frame.nb_samples, room);
  }

  Failure Finish(double& seconds) {
    if (resampler_) {
      // What the resampler still holds back.
      if (auto failure = Convert(nullptr, 0, swr_get_out_samples(resampler_.get(), 0))) return failure;
    }
    // The remainder below one frame leaves as a last, shorter frame.
    while (av_audio_fifo_size(fifo_.get()) > 0) {
      if (auto failure = EncodeFrame(std::min(av_audio_fifo_size(fifo_.get()), frameSamples_))) return failure;
    }
    // A null frame drains the encoder of the packets it still holds.
    if (auto failure = Send(nullptr)) return failure;
    // Example: 441000 samples at 44100 Hz are 10 seconds.
    seconds = static_cast<double>(samplesSent_) / encoder_->sample_rate;
    return output_->End();
  }

 private:
  Failure OpenResampler(const AVFrame& frame) {
    AVChannelLayout layout{};
    // An unordered layout is replaced by the default layout for its channel count.
    if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
      av_channel_layout_default(&layout, frame.ch_layout.nb_channels);
    } else {
      av_channel_layout_copy(&layout, &frame.ch_layout);
    }
    SwrContext* resampler = nullptr;
    const int error = swr_alloc_set_opts2(&resampler, &encoder_->ch_layout, AV_SAMPLE_FMT_FLT, encoder_->sample_rate,
                                          &layout, static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0,
                                          nullptr);
    av_channel_layout_uninit(&layout);
    // Owned before the checks so that the context is freed on failure too.
    resampler_.reset(resampler);
    if (error < 0 || swr_init(resampler) < 0) return "cannot convert the song's samples for the encoder";
    // A second stage that only changes the sample format, at the same rate and layout.
    if (encoder_->sample_fmt != AV_SAMPLE_FMT_FLT) {
      SwrContext* toEncoder = nullptr;
      if (swr_alloc_set_opts2(&toEncoder, &encoder_->ch_layout, encoder_->sample_fmt, encoder_->sample_rate,
                              &encoder_->ch_layout, AV_SAMPLE_FMT_FLT, encoder_->sample_rate, 0, nullptr) < 0) {
        return "cannot convert the song's samples for the encoder";
      }
      toEncoder_.reset(toEncoder);
      if (swr_init(toEncoder) < 0) return "cannot convert the song's samples for the encoder";
    }
    return std::nullopt;
  }

  // Resamples into interleaved float, applies the gain, measures, queues.
  Failure Convert(const uint8_t** input, int samples, int room) {
    if (room <= 0) return std::nullopt;
    converted_.resize(static_cast<std::size_t>(room) * channels_);
    uint8_t* out = reinterpret_cast<uint8_t*>(converted_.data());
    const int made = swr_convert(resampler_.get(), &out, room, input, samples);
    if (made < 0) return "cannot convert the song's samples (" + AvError(made) + ")";
    float* first = converted_.data();
    float* last = first + static_cast<std::size_t>(made) * channels_;
    // The gain comes before the meter, which therefore measures the level written; samples are not
    // clipped.
    if (gain_ != 1.0F) std::for_each(first, last, [this](float& sample) { sample *= gain_; });
    if (meter_ != nullptr) meter_->Add(first, static_cast<std::size_t>(made));
    void* queued = first;
    if (av_audio_fifo_write(fifo_.get(), &queued, made) < made) return "out of memory";
    // Only whole frames leave here; the remainder waits for the next frame or for Finish.
    while (av_audio_fifo_size(fifo_.get()) >= frameSamples_) {
      if (auto failure = EncodeFrame(frameSamples_)) return failure;
    }
    return std::nullopt;
  }

  Failure EncodeFrame(int samples) {
    Frame frame(av_frame_alloc());
    if (!frame) return "out of memory";
    frame->nb_samples = samples;
    frame->format = encoder_->sample_fmt;
    frame->sample_rate = encoder_->sample_rate;
    av_channel_layout_copy(&frame->ch_layout, &encoder_->ch_layout);
    if (av_frame_get_buffer(frame.get(), 0) < 0) return "out of memory";
    if (!toEncoder_) {
      // Interleaved float goes straight into the frame's single data plane.
      av_audio_fifo_read(fifo_.get(), reinterpret_cast<void**>(frame->data), samples);
    } else {
      block_.resize(static_cast<std::size_t>(samples) * channels_);
      void* block = block_.data();
      av_audio_fifo_read(fifo_.get(), &block, samples);
      const uint8_t* in = reinterpret_cast<const uint8_t*>(block_.data());
      if (swr_convert(toEncoder_.get(), frame->extended_data, samples, &in, samples) < 0) {
        return "cannot convert the song's samples for the encoder";
      }
    }
    // Timestamps count samples, matching the 1/sample_rate time base: with 1152-sample frames, the
    // third frame gets 2304.
    frame->pts = samplesSent_;
    samplesSent_ += samples;
    return Send(frame.get());
  }

  Failure Send(const AVFrame* frame) {
    if (const int error = avcodec_send_frame(encoder_.get(), frame); error < 0) {
      return "the encoder failed (" + AvError(error) + ")";
    }
    while (true) {
      const int error = avcodec_receive_packet(encoder_.get(), packet_.get());
      // EAGAIN asks for more input and EOF follows the flush; both end the draining without
      // failure.
      if (error == AVERROR(EAGAIN) || error == AVERROR_EOF) return std::nullopt;
      if (error < 0) return "the encoder failed (" + AvError(error) + ")";
      Failure failure = output_->Write(*packet_);
      // Released after each write so that packet_ can be reused for the next packet.
      av_packet_unref(packet_.get());
      if (failure) return failure;
    }
  }

  AudioSource& source_;
  const EncodeSettings& settings_;
  LoudnessMeter* meter_;
  float gain_;
  Codec encoder_;
  std::unique_ptr<PacketWriter> output_;
  Resampler resampler_;
  Resampler toEncoder_;  // interleaved float to the encoder's own format
  SampleFifo fifo_;
  Packet packet_;
  std::vector<float> converted_;
  std::vector<float> block_;
  int frameSamples_ = 0;
  int channels_ = 0;
  std::int64_t samplesSent_ = 0;
};

}  // namespace

long BitRateOfVbrLevel(int level) {
  // LAME's typical average bit rates, in kbit/s, for -V 0 to -V 10.
  static constexpr long kKilobits[] = {245, 225, 190, 175, 165, 130, 115, 100, 85, 65, 45};
  // Levels outside 0 to 10 are clamped: -3 gives 245000 and 12 gives 45000.
  return kKilobits[std::clamp(level, 0, 10)] * 1000;
}

Failure EncodeSong(AudioSource& source, const char* path, const EncodeSettings& settings, LoudnessMeter* meter,
                   double& seconds, bool& sourceFault) {
  sourceFault = false;
  Encoding encoding(source, settings, meter);
  if (auto failure = encoding.Open(path)) return failure;
  Failure encoderFailure;
  if (auto failure = source.Decode([&](const AVFrame& frame) { return encoderFailure = encoding.Take(frame); })) {
    // A failure with no encoder failure recorded came from the source, and sourceFault tells the
    // caller so.
    sourceFault = !encoderFailure;
    return failure;
  }
  return encoding.Finish(seconds);
}

}  // namespace tunelark::audio
