/*
 * Stores the process-wide fetch settings and computes retry pauses that double from a first delay
 * up to a cap.
 */
#include "net/fetch_settings.h"

#include <algorithm>

namespace tunelark {
namespace {

FetchSettings& Settings() {
  static FetchSettings settings;
  return settings;
}

constexpr std::chrono::milliseconds kFirstPageRetryDelay{500};
constexpr std::chrono::milliseconds kLongestPageRetryDelay{8000};

}  // namespace

void ConfigureFetch(FetchSettings settings) { Settings() = std::move(settings); }

const FetchSettings& CurrentFetchSettings() { return Settings(); }

std::chrono::milliseconds DoublingDelay(std::chrono::milliseconds first, std::chrono::milliseconds longest,
                                        int retry) {
  std::chrono::milliseconds delay = first;
  // Retry 1 gives 500 ms, retry 3 gives 2000 ms, retry 5 and later 8000 ms; stopping once longest
  // is reached keeps large retry numbers from overflowing.
  for (int i = 1; i < retry && delay < longest; ++i) delay *= 2;
  return std::min(delay, longest);
}

std::chrono::milliseconds RetryDelay(int retry) {
  return DoublingDelay(kFirstPageRetryDelay, kLongestPageRetryDelay, retry);
}

}  // namespace tunelark
