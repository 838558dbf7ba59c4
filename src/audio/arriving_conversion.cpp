/*
 * Converts a download on one worker thread that reads the growing file through More. More blocks
 * until the downloading thread reports more bytes in Written, the end in Complete, or abandonment
 * in Stop. Every shared counter sits behind mutex_, and changed_ wakes the waiting reader. A
 * restarted transfer bumps generation_, so More answers -1 and Run converts again into the same
 * output; Complete joins the worker and hands out a result only when it came from the latest
 * generation.
 */
#include "audio/arriving_conversion.h"

#include <system_error>

namespace tunelark {

ArrivingConversion::~ArrivingConversion() {
  Stop();
  if (!output_.empty()) {
    std::error_code ignored;
    std::filesystem::remove(output_, ignored);
  }
}

bool ArrivingConversion::Worthwhile(const AudioRequest& settings) {
  return settings.extract && !settings.normalize && FinishingAvailable();
}

void ArrivingConversion::Written(const std::filesystem::path& part, std::string_view extension, std::uint64_t bytes,
                                 bool anew) {
  {
    const std::lock_guard lock(mutex_);
    bytes_ = bytes;
    if (anew) ++generation_;
    // Only the first call starts the worker; later calls publish the count and wake More, so their
    // part and extension are not used.
    if (thread_.joinable()) {
      changed_.notify_all();
      return;
    }
    part_ = part;
    extension_ = extension;
    output_ = part;
    output_ += ".converting";
  }
  thread_ = std::thread([this] { Run(); });
}

void ArrivingConversion::Run() {
  std::error_code ignored;
  while (true) {
    {
      const std::lock_guard lock(mutex_);
      if (abandoned_) return;
      running_ = generation_;
    }
    // Clears what an attempt given up for a restart wrote before converting again.
    std::filesystem::remove(output_, ignored);
    AudioOutcome step = FinishArrivingSong(part_, extension_, settings_, output_, &More, this);
    const std::lock_guard lock(mutex_);
    if (abandoned_) return;
    // Given up for a transfer that began anew: convert its bytes instead.
    if (generation_ != running_ && step.outcome != AudioOutcome::Status::Done) continue;
    result_ = std::move(step);
    resultGeneration_ = running_;
    return;
  }
}

long long ArrivingConversion::More(void* context, long long position) {
  auto& self = *static_cast<ArrivingConversion*>(context);
  std::unique_lock lock(self.mutex_);
  const auto at = static_cast<std::uint64_t>(position);
  self.changed_.wait(lock, [&] {
    return self.abandoned_ || self.generation_ != self.running_ || self.bytes_ > at || self.complete_;
  });
  if (self.abandoned_ || self.generation_ != self.running_) return -1;
  // Example: with 1000 bytes written and a reader at 600 this gives 400; at 1000 with complete_
  // set it gives 0, the song's end.
  return self.bytes_ > at ? static_cast<long long>(self.bytes_ - at) : 0;
}

std::optional<ArrivingConversion::Converted> ArrivingConversion::Complete(std::uint64_t bytes) {
  {
    const std::lock_guard lock(mutex_);
    bytes_ = bytes;
    complete_ = true;
    changed_.notify_all();
  }
  if (thread_.joinable()) thread_.join();
  const std::lock_guard lock(mutex_);
  // If Written was never called, result_ stays empty, so nothing is returned.
  if (!result_ || result_->outcome != AudioOutcome::Status::Done || resultGeneration_ != generation_) {
    return std::nullopt;
  }
  return Converted{output_, *result_};
}

void ArrivingConversion::Stop() {
  {
    const std::lock_guard lock(mutex_);
    abandoned_ = true;
    changed_.notify_all();
  }
  if (thread_.joinable()) thread_.join();
}

}  // namespace tunelark
