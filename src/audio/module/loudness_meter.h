// EBU R128 integrated loudness and the peak of float samples, as
// ReplayGain 2.0 and the normalising gain need them. The K-weighting and
// the gating are done here, in one pass that sums each 100 ms of a channel
// once (a 400 ms block is four of them); libebur128 measures the true peak,
// which only the normalising gain asks for.
#pragma once

#include <ebur128.h>

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace tunelark::audio {

class LoudnessMeter {
 public:
  LoudnessMeter() = default;
  // `truePeak`: measure the peak between the samples too (4x oversampled,
  // several times the work); else the highest sample.
  bool Start(int channels, int sampleRate, bool truePeak);
  void Add(const float* interleaved, std::size_t frames);
  // One plane of samples a channel, as most decoders give them.
  void AddPlanar(const float* const* planes, std::size_t frames);
  // Integrated loudness in LUFS; nothing for silence, which has none.
  std::optional<double> Loudness() const;
  // The highest peak of any channel, as Start chose it, as a linear factor
  // of full scale.
  double Peak() const;

 private:
  struct Free {
    void operator()(ebur128_state* state) const;
  };
  // The K-weighting of one channel: a high shelf, then a high pass, each a
  // biquad in transposed direct form.
  struct Channel {
    double weight = 1;
    std::array<double, 2> shelf{};
    std::array<double, 2> pass{};
  };
  struct Coefficients {
    double b0, b1, b2, a1, a2;
  };

  // Filters `frames` samples of every channel, none past the end of the
  // 100 ms under way; `at(channel, frame)` reads one.
  template <typename Sample>
  void Filter(std::size_t frames, const Sample& at);
  void EndSlice();

  std::unique_ptr<ebur128_state, Free> truePeakState_;  // only for the true peak
  std::vector<float> interleaved_;                      // planes interleaved for it
  std::vector<Channel> channels_;
  Coefficients shelf_{};
  Coefficients pass_{};
  std::size_t sliceFrames_ = 0;  // 100 ms
  std::size_t filled_ = 0;       // frames in the slice under way
  double sliceEnergy_ = 0;       // its weighted sum of squares
  std::array<double, 4> lastSlices_{};
  std::size_t slices_ = 0;
  std::vector<double> blocks_;  // each 400 ms block's mean weighted energy, one every 100 ms
  float peak_ = 0;
};

// The gain in dB that brings `loudness` to the ReplayGain reference, and
// the same limited so that a true peak of `truePeak` stays at the ceiling.
double ReplayGainOf(double loudness);
double NormalizingGainOf(double loudness, double truePeak);
// The gain that brings `loudness` to `target`, limited the same way.
double NormalizingGainTo(double target, double loudness, double truePeak);

}  // namespace tunelark::audio
