/*
 * Measures loudness with libebur128. Start makes a state for a channel count and sample rate, Add
 * feeds it interleaved float frames, and Loudness and Peak read from that state. The two free
 * functions turn a loudness into dB gains against the ReplayGain reference and the peak ceiling.
 * Start must come before Add, Loudness or Peak, since all three use the state it makes.
 */
#include "finish/loudness_meter.h"

#include <algorithm>
#include <cmath>

#include "finish/finish_module.h"

namespace tunelark::finish {

// ebur128_destroy takes the address of the pointer, so the deleter hands it the address of its own
// parameter.
void LoudnessMeter::Free::operator()(ebur128_state* state) const { ebur128_destroy(&state); }

bool LoudnessMeter::Start(int channels, int sampleRate, bool truePeak) {
  channels_ = channels;
  truePeak_ = truePeak;
  // Integrated loudness is always measured, and the peak mode is the one Peak later asks for. A
  // failed init leaves state_ null, and Start answers false.
  state_.reset(ebur128_init(static_cast<unsigned>(channels), static_cast<unsigned long>(sampleRate),
                            EBUR128_MODE_I | (truePeak ? EBUR128_MODE_TRUE_PEAK : EBUR128_MODE_SAMPLE_PEAK)));
  return state_ != nullptr;
}

void LoudnessMeter::Add(const float* interleaved, std::size_t frames) {
  ebur128_add_frames_float(state_.get(), interleaved, frames);
}

std::optional<double> LoudnessMeter::Loudness() const {
  double loudness = 0;
  // An answer that is not finite, as for silence, becomes nothing, just as a libebur128 error
  // does.
  if (ebur128_loudness_global(state_.get(), &loudness) != EBUR128_SUCCESS || !std::isfinite(loudness)) {
    return std::nullopt;
  }
  return loudness;
}

double LoudnessMeter::Peak() const {
  double highest = 0;
  // A channel whose peak cannot be read is skipped, and with no readable channel the answer stays
  // 0.
  for (int channel = 0; channel < channels_; ++channel) {
    double peak = 0;
    const unsigned index = static_cast<unsigned>(channel);
    if ((truePeak_ ? ebur128_true_peak(state_.get(), index, &peak) : ebur128_sample_peak(state_.get(), index, &peak)) ==
        EBUR128_SUCCESS) {
      highest = std::max(highest, peak);
    }
  }
  return highest;
}

// Example: a loudness of -14 LUFS gives -18 - (-14) = -4 dB.
double ReplayGainOf(double loudness) { return kReplayGainReference - loudness; }

double NormalizingGainOf(double loudness, double truePeak) {
  const double gain = ReplayGainOf(loudness);
  // A zero peak has no logarithm, so the unlimited gain is used.
  if (truePeak <= 0) return gain;
  // Example: a loudness of -20 LUFS gives +2 dB, but a true peak of 1.0 allows only -1 - 0 = -1
  // dB, so -1 dB wins and the peak lands at -1 dBTP.
  return std::min(gain, kNormalizedPeakCeiling - 20 * std::log10(truePeak));
}

}  // namespace tunelark::finish
