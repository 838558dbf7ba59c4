// Sine tones made in code at known levels, measured by the loudness meter:
// a stereo sine at L dBFS reads L LUFS (EBU Tech 3341), one channel alone
// 3 LU less.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <vector>

#include "audio/module/loudness_meter.h"

namespace tunelark::audio {
namespace {

struct Tone {
  const char* name;
  double dbfs;  // the sine's peak
  int channels;
  int sampleRate;
  double hertz;
  double lufs;  // what the meter must read
};

constexpr Tone kTones[] = {
    {"stereo_minus23", -23.0, 2, 48000, 997, -23.0},
    {"stereo_minus10", -10.0, 2, 48000, 997, -10.0},
    {"stereo_44k1", -40.0, 2, 44100, 997, -40.0},
    {"mono_minus20", -20.0, 1, 48000, 997, -23.01},
};

void PrintTo(const Tone& tone, std::ostream* out) { *out << tone.name; }

class ToneLoudness : public ::testing::TestWithParam<Tone> {};

TEST_P(ToneLoudness, ReadsTheLevelOfTheTone) {
  const Tone& tone = GetParam();
  const double amplitude = std::pow(10.0, tone.dbfs / 20);
  const std::size_t frames = static_cast<std::size_t>(tone.sampleRate) * 5;
  std::vector<float> samples(frames * static_cast<std::size_t>(tone.channels));
  for (std::size_t frame = 0; frame < frames; ++frame) {
    const double value = amplitude * std::sin(2 * std::numbers::pi * tone.hertz * static_cast<double>(frame) /
                                               tone.sampleRate);
    for (int channel = 0; channel < tone.channels; ++channel) {
      samples[frame * static_cast<std::size_t>(tone.channels) + static_cast<std::size_t>(channel)] =
          static_cast<float>(value);
    }
  }
  LoudnessMeter meter;
  ASSERT_TRUE(meter.Start(tone.channels, tone.sampleRate, false));
  // Fed in uneven pieces, as decoders hand frames over.
  for (std::size_t at = 0; at < frames;) {
    const std::size_t piece = std::min<std::size_t>(frames - at, 1000 + at % 777);
    meter.Add(samples.data() + at * static_cast<std::size_t>(tone.channels), piece);
    at += piece;
  }
  const auto loudness = meter.Loudness();
  ASSERT_TRUE(loudness.has_value());
  EXPECT_NEAR(*loudness, tone.lufs, 0.1);
  EXPECT_NEAR(meter.Peak(), amplitude, amplitude * 0.001);
}

INSTANTIATE_TEST_SUITE_P(Tones, ToneLoudness, ::testing::ValuesIn(kTones),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ToneLoudness, SilenceHasNoLoudness) {
  LoudnessMeter meter;
  ASSERT_TRUE(meter.Start(2, 48000, false));
  const std::vector<float> silence(48000 * 2 * 3, 0.0f);
  meter.Add(silence.data(), 48000 * 3);
  EXPECT_FALSE(meter.Loudness().has_value());
}

}  // namespace
}  // namespace tunelark::audio
