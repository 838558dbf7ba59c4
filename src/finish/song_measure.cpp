/*
 * Decodes a source frame by frame and feeds the meter. Each frame's samples are converted by
 * swresample to interleaved float at the same rate and channel count. The converter and the meter
 * are set up from the first frame, and later frames are converted with those settings.
 */
#include "finish/song_measure.h"

#include <vector>

namespace tunelark::finish {

Failure MeasureSong(AudioSource& source, LoudnessMeter& meter, bool truePeak) {
  Resampler toFloat;
  std::vector<float> samples;
  int channels = 0;
  return source.Decode([&](const AVFrame& frame) -> Failure {
    if (!toFloat) {
      AVChannelLayout layout{};
      // The default layout for the frame's channel count serves as both input and output, so only
      // the sample format changes.
      av_channel_layout_default(&layout, frame.ch_layout.nb_channels);
      SwrContext* context = nullptr;
      const int error = swr_alloc_set_opts2(&context, &layout, AV_SAMPLE_FMT_FLT, frame.sample_rate, &layout,
                                            static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
      // Handed to the Resampler before the checks, so a context whose init fails is still freed.
      toFloat.reset(context);
      channels = layout.nb_channels;
      if (error < 0 || swr_init(context) < 0) return "its samples cannot be measured";
      if (!meter.Start(channels, frame.sample_rate, truePeak)) return "out of memory";
    }
    // swr_get_out_samples bounds the frames this input can produce, buffered ones included, so the
    // buffer holds room × channels floats.
    const int room = swr_get_out_samples(toFloat.get(), frame.nb_samples);
    samples.resize(static_cast<std::size_t>(room) * channels);
    uint8_t* out = reinterpret_cast<uint8_t*>(samples.data());
    const int made = swr_convert(toFloat.get(), &out, room, const_cast<const uint8_t**>(frame.extended_data),
                                 frame.nb_samples);
    if (made < 0) return "its samples cannot be measured";
    // made counts the frames per channel actually written, which is what Add takes.
    meter.Add(samples.data(), static_cast<std::size_t>(made));
    return std::nullopt;
  });
}

}  // namespace tunelark::finish
