/*
 * Decodes a song frame by frame and feeds its samples to a loudness meter as float. The first
 * frame fixes the channel count and starts the meter. If that frame is neither planar nor packed
 * float, it also sets up a resampler that changes only the sample format, keeping the rate and a
 * default layout for the count. Later float frames go straight to the meter, and any other frames
 * go through the resampler.
 */
#include "audio/module/song_measure.h"

#include <vector>

namespace tunelark::audio {

Failure MeasureSong(AudioSource& source, LoudnessMeter& meter, bool truePeak) {
  Resampler toFloat;  // for decoders that give other samples than float
  std::vector<float> samples;
  int channels = 0;
  return source.Decode([&](const AVFrame& frame) -> Failure {
    const auto format = static_cast<AVSampleFormat>(frame.format);
    // A count of 0 means no frame has been seen yet, so this block runs once.
    if (channels == 0) {
      channels = frame.ch_layout.nb_channels;
      if (!meter.Start(channels, frame.sample_rate, truePeak)) return "its samples cannot be measured";
      if (format != AV_SAMPLE_FMT_FLTP && format != AV_SAMPLE_FMT_FLT) {
        AVChannelLayout layout{};
        av_channel_layout_default(&layout, channels);
        SwrContext* context = nullptr;
        const int error = swr_alloc_set_opts2(&context, &layout, AV_SAMPLE_FMT_FLT, frame.sample_rate, &layout,
                                              format, frame.sample_rate, 0, nullptr);
        toFloat.reset(context);
        if (error < 0 || swr_init(context) < 0) return "its samples cannot be measured";
      }
    }
    // The meter was started, and the resampler built, for the first frame's channel count, so a
    // different count cannot be fed to them.
    if (frame.ch_layout.nb_channels != channels) return "its channels change midway";
    const auto frames = static_cast<std::size_t>(frame.nb_samples);
    if (!toFloat && format == AV_SAMPLE_FMT_FLTP) {
      meter.AddPlanar(reinterpret_cast<const float* const*>(frame.extended_data), frames);
      return std::nullopt;
    }
    if (!toFloat && format == AV_SAMPLE_FMT_FLT) {
      meter.Add(reinterpret_cast<const float*>(frame.extended_data[0]), frames);
      return std::nullopt;
    }
    const int room = swr_get_out_samples(toFloat.get(), frame.nb_samples);
    // The output is packed float, so one buffer holds `room` frames of every channel; for example,
    // 1152 frames of 2 channels need 2304 floats.
    samples.resize(static_cast<std::size_t>(room) * static_cast<std::size_t>(channels));
    uint8_t* out = reinterpret_cast<uint8_t*>(samples.data());
    const int made = swr_convert(toFloat.get(), &out, room, const_cast<const uint8_t**>(frame.extended_data),
                                 frame.nb_samples);
    if (made < 0) return "its samples cannot be measured";
    // `made` counts frames per channel, which is what Add takes, not floats.
    meter.Add(samples.data(), static_cast<std::size_t>(made));
    return std::nullopt;
  });
}

}  // namespace tunelark::audio
