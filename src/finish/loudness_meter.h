// EBU R128 loudness and true peak of interleaved float samples
// (libebur128), as ReplayGain 2.0 and the normalising gain need them.
#pragma once

#include <ebur128.h>

#include <cstddef>
#include <memory>
#include <optional>

namespace tunelark::finish {

class LoudnessMeter {
 public:
  LoudnessMeter() = default;
  // `truePeak`: measure the peak between the samples too (4x oversampled,
  // several times the work); else the highest sample.
  bool Start(int channels, int sampleRate, bool truePeak);
  void Add(const float* interleaved, std::size_t frames);
  // Integrated loudness in LUFS; nothing for silence, which has none.
  std::optional<double> Loudness() const;
  // The highest peak of any channel, as Start chose it, as a linear factor
  // of full scale.
  double Peak() const;

 private:
  struct Free {
    void operator()(ebur128_state* state) const;
  };
  std::unique_ptr<ebur128_state, Free> state_;
  int channels_ = 0;
  bool truePeak_ = false;
};

// The gain in dB that brings `loudness` to the ReplayGain reference, and
// the same limited so that a true peak of `truePeak` stays at the ceiling.
double ReplayGainOf(double loudness);
double NormalizingGainOf(double loudness, double truePeak);

}  // namespace tunelark::finish
