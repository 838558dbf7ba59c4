#include "net/fetch_settings.h"

#include <algorithm>

namespace tunelark {
namespace {

FetchSettings& Settings() {
  static FetchSettings settings;
  return settings;
}

constexpr std::chrono::milliseconds kFirstRetryDelay{500};
constexpr std::chrono::milliseconds kLongestRetryDelay{8000};

}  // namespace

void ConfigureFetch(FetchSettings settings) { Settings() = std::move(settings); }

const FetchSettings& CurrentFetchSettings() { return Settings(); }

std::chrono::milliseconds RetryDelay(int retry) {
  const int doublings = std::clamp(retry - 1, 0, 4);
  return std::min(kFirstRetryDelay * (1 << doublings), kLongestRetryDelay);
}

}  // namespace tunelark
