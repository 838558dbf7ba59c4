/*
 * Runs each channel through two K-weighting biquads, whose coefficients Start derives from the
 * sample rate, and sums the weighted energy of each 100 ms slice. From the fourth slice on, every
 * finished slice closes a 400 ms block of the last four, so successive blocks overlap by three
 * quarters. Loudness gates the stored block energies twice when asked, and Peak reads either the
 * running sample peak or libebur128's true peak. Start must come before Add or AddPlanar, and
 * calling it again begins the measure afresh.
 */
#include "audio/module/loudness_meter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "audio/module/audio_module_interface.h"

namespace tunelark::audio {
namespace {

// The K-weighting's two stages as ITU-R BS.1770 defines them at 48 kHz,
// told by their analogue corner, gain and quality, so that the bilinear
// transform gives the same curve at any sample rate.
constexpr double kShelfCorner = 1681.974450955533;
constexpr double kShelfGainDb = 3.999843853973347;
constexpr double kShelfQ = 0.7071752369554196;
// How far the shelf's middle band sits between unity and its gain.
constexpr double kShelfBandExponent = 0.4996667741545416;
constexpr double kPassCorner = 38.13547087602444;
constexpr double kPassQ = 0.5003270373238773;
// Loudness of a block from its mean weighted energy: -0.691 + 10 log10(z).
constexpr double kLoudnessOffset = -0.691;
// Blocks quieter than this never count; nor those 10 LU below the rest.
constexpr double kAbsoluteGate = -70.0;
constexpr double kRelativeGate = -10.0;
constexpr std::size_t kSlicesABlock = 4;
// A filter's state this small is a tail of silence on its way to
// subnormal numbers, which cost many times the work of others.
constexpr double kNegligible = 1e-30;
// The weights of the surround channels in a 5.1 layout (L R C LFE Ls Rs);
// the low-frequency channel does not count.
constexpr double kSurroundWeight = 1.41;

// This inverts the block loudness formula, turning a gate in LUFS into a mean energy, e.g. -70
// LUFS gives 10^-6.9309.
double EnergyOf(double loudness) { return std::pow(10.0, (loudness - kLoudnessOffset) / 10); }

// Runs only at each slice's end, so the check costs little beside the per-sample filtering.
void Settle(std::array<double, 2>& state) {
  for (double& value : state) {
    if (std::fabs(value) < kNegligible) value = 0;
  }
}

}  // namespace

void LoudnessMeter::Free::operator()(ebur128_state* state) const { ebur128_destroy(&state); }

bool LoudnessMeter::Start(int channels, int sampleRate, bool truePeak) {
  if (channels <= 0 || sampleRate <= 0) return false;
  const double rate = sampleRate;
  {
    // This is the bilinear transform's prewarped frequency; at 48 kHz, k = tan(pi·1681.97/48000) ≈
    // 0.1105.
    const double k = std::tan(std::numbers::pi * kShelfCorner / rate);
    // The shelf's linear gain, 10^(4/20) ≈ 1.585.
    const double vh = std::pow(10.0, kShelfGainDb / 20);
    const double vb = std::pow(vh, kShelfBandExponent);
    const double a0 = 1 + k / kShelfQ + k * k;
    // Every coefficient is divided by a0 so the stored a1 and a2 assume the leading 1 that
    // Filter's recurrences take for granted.
    shelf_ = {(vh + vb * k / kShelfQ + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / kShelfQ + k * k) / a0,
              2 * (k * k - 1) / a0, (1 - k / kShelfQ + k * k) / a0};
  }
  {
    const double k = std::tan(std::numbers::pi * kPassCorner / rate);
    const double a0 = 1 + k / kPassQ + k * k;
    // Filter uses the numerator 1, -2, 1 as written and reads only a1 and a2 from these
    // coefficients.
    pass_ = {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / kPassQ + k * k) / a0};
  }
  channels_.assign(static_cast<std::size_t>(channels), Channel{});
  // Only a six-channel stream is taken as 5.1: index 3 is muted and indices 4 and 5 are weighted.
  // Any other channel count weighs every channel at 1.
  if (channels == 6) {
    channels_[3].weight = 0;
    channels_[4].weight = channels_[5].weight = kSurroundWeight;
  }
  // At 44100 Hz a slice is 4410 frames. The floor of 1 keeps a rate under 5 Hz from giving
  // zero-length slices, which would leave Add's loop taking spans of zero forever.
  sliceFrames_ = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(rate / 10)));
  filled_ = 0;
  sliceEnergy_ = 0;
  slices_ = 0;
  blocks_.clear();
  peak_ = 0;
  truePeakState_.reset();
  if (truePeak) {
    truePeakState_.reset(ebur128_init(static_cast<unsigned>(channels), static_cast<unsigned long>(sampleRate),
                                      EBUR128_MODE_TRUE_PEAK));
    if (!truePeakState_) return false;
  }
  return true;
}

template <typename Sample>
void LoudnessMeter::Filter(std::size_t frames, const Sample& at) {
  // Coefficients, energy and peak are copied into locals for the loop and stored back once after
  // it.
  const Coefficients s = shelf_;
  const Coefficients p = pass_;
  double energy = sliceEnergy_;
  float peak = peak_;
  for (std::size_t frame = 0; frame < frames; ++frame) {
    for (std::size_t index = 0; index < channels_.size(); ++index) {
      Channel& channel = channels_[index];
      const float sample = at(index, frame);
      peak = std::max(peak, std::fabs(sample));
      const double x = sample;
      // In transposed direct form II, the output is b0·x plus the first state, and each state
      // carries its share into the next sample.
      const double shelved = s.b0 * x + channel.shelf[0];
      channel.shelf[0] = s.b1 * x - s.a1 * shelved + channel.shelf[1];
      channel.shelf[1] = s.b2 * x - s.a2 * shelved;
      const double y = shelved + channel.pass[0];
      channel.pass[0] = -2 * shelved - p.a1 * y + channel.pass[1];
      channel.pass[1] = shelved - p.a2 * y;
      // A zero weight keeps the LFE's energy out, although its filters still run.
      energy += channel.weight * y * y;
    }
  }
  sliceEnergy_ = energy;
  peak_ = peak;
}

void LoudnessMeter::EndSlice() {
  // A ring of the last four slice energies, indexed by slices_ mod 4.
  lastSlices_[slices_ % kSlicesABlock] = sliceEnergy_;
  ++slices_;
  if (slices_ >= kSlicesABlock) {
    const double sum = std::accumulate(lastSlices_.begin(), lastSlices_.end(), 0.0);
    // The sum covers every channel's weighted squares, but it is divided only by the block's
    // frames, not by the channel count, e.g. by 19200 at 48 kHz.
    blocks_.push_back(sum / static_cast<double>(kSlicesABlock * sliceFrames_));
  }
  sliceEnergy_ = 0;
  filled_ = 0;
  for (Channel& channel : channels_) {
    Settle(channel.shelf);
    Settle(channel.pass);
  }
}

void LoudnessMeter::Add(const float* interleaved, std::size_t frames) {
  // libebur128 receives the raw samples, before any K-weighting, and keeps its own per-channel
  // peaks.
  if (truePeakState_) ebur128_add_frames_float(truePeakState_.get(), interleaved, frames);
  const std::size_t count = channels_.size();
  while (frames > 0) {
    // A span never crosses a slice's end, e.g. 1024 frames with 4000 of 4410 filled take 410,
    // close the slice, then take 614.
    const std::size_t span = std::min(frames, sliceFrames_ - filled_);
    Filter(span, [&](std::size_t channel, std::size_t frame) { return interleaved[frame * count + channel]; });
    interleaved += span * count;
    frames -= span;
    filled_ += span;
    if (filled_ == sliceFrames_) EndSlice();
  }
}

void LoudnessMeter::AddPlanar(const float* const* planes, std::size_t frames) {
  if (truePeakState_) {
    const std::size_t count = channels_.size();
    // The scratch buffer is resized on each call and kept between calls.
    interleaved_.resize(frames * count);
    for (std::size_t frame = 0; frame < frames; ++frame) {
      for (std::size_t channel = 0; channel < count; ++channel) {
        interleaved_[frame * count + channel] = planes[channel][frame];
      }
    }
    ebur128_add_frames_float(truePeakState_.get(), interleaved_.data(), frames);
  }
  for (std::size_t done = 0; done < frames;) {
    const std::size_t span = std::min(frames - done, sliceFrames_ - filled_);
    Filter(span, [&](std::size_t channel, std::size_t frame) { return planes[channel][done + frame]; });
    done += span;
    filled_ += span;
    if (filled_ == sliceFrames_) EndSlice();
  }
}

std::optional<double> LoudnessMeter::Loudness() const {
  const double absolute = EnergyOf(kAbsoluteGate);
  double sum = 0;
  std::size_t count = 0;
  for (const double block : blocks_) {
    // The absolute gate comes first: only blocks above -70 LUFS count.
    if (block > absolute) sum += block, ++count;
  }
  if (count == 0) return std::nullopt;
  // The relative gate sits 10 LU below the mean energy of the blocks that passed, i.e. that mean
  // times 0.1.
  const double relative = sum / static_cast<double>(count) * std::pow(10.0, kRelativeGate / 10);
  const double gate = std::max(absolute, relative);
  sum = 0;
  count = 0;
  for (const double block : blocks_) {
    if (block > gate) sum += block, ++count;
  }
  if (count == 0) return std::nullopt;
  // E.g. a gated mean energy of 0.01 gives -0.691 + 10·log10(0.01) = -20.691 LUFS.
  return kLoudnessOffset + 10 * std::log10(sum / static_cast<double>(count));
}

double LoudnessMeter::Peak() const {
  if (!truePeakState_) return peak_;
  double highest = 0;
  for (unsigned channel = 0; channel < channels_.size(); ++channel) {
    double peak = 0;
    // A channel whose query fails is skipped, so it cannot fail the whole peak.
    if (ebur128_true_peak(truePeakState_.get(), channel, &peak) == EBUR128_SUCCESS) highest = std::max(highest, peak);
  }
  return highest;
}

// A song 5 LU louder than the reference gets -5 dB.
double ReplayGainOf(double loudness) { return kReplayGainReference - loudness; }

double NormalizingGainOf(double loudness, double truePeak) {
  return NormalizingGainTo(kReplayGainReference, loudness, truePeak);
}

double NormalizingGainTo(double target, double loudness, double truePeak) {
  const double gain = target - loudness;
  // A peak that is not positive, as in silence, has no logarithm, so the unlimited gain is
  // returned.
  if (truePeak <= 0) return gain;
  // The limit is the ceiling minus the peak in dBFS, e.g. a peak of 0.5 (about -6.02 dBFS) allows
  // up to the ceiling plus 6.02 dB; the smaller of the two gains wins.
  return std::min(gain, kNormalizedPeakCeiling - 20 * std::log10(truePeak));
}

}  // namespace tunelark::audio
