// What the fetch reports beside its bytes, as tests see it: every report of
// the calling thread collected, and fetch settings set for a test's life.
#pragma once

#include <string>
#include <vector>

#include "net/fetch_run.h"
#include "net/fetch_settings.h"

namespace tunelark::testing {

// A report with its address copied, so it outlives the fetch.
struct SeenFetch {
  std::string address;
  long status = 0;
  std::size_t bytes = 0;
  std::string failure;
  int attempt = 0;
  bool willRetry = false;
};

class RecordedFetches {
 public:
  RecordedFetches()
      : run_({.observer = [this](const FetchReport& r) {
                  seen.push_back(
                      {std::string(r.address), r.status, r.bytes, r.failure.value_or(""), r.attempt, r.willRetry});
                  if (onReport) onReport(seen.back());
                },
              .steps = {},
              .network = {}}) {}

  std::vector<SeenFetch> seen;
  // Called after each report is recorded, before a retry's pause.
  std::function<void(const SeenFetch&)> onReport;

 private:
  ScopedFetchRun run_;
};

class ScopedFetchSettings {
 public:
  explicit ScopedFetchSettings(FetchSettings settings) : previous_(CurrentFetchSettings()) {
    ConfigureFetch(std::move(settings));
  }
  ~ScopedFetchSettings() { ConfigureFetch(previous_); }
  ScopedFetchSettings(const ScopedFetchSettings&) = delete;
  ScopedFetchSettings& operator=(const ScopedFetchSettings&) = delete;

 private:
  FetchSettings previous_;
};

inline FetchSettings WithRetries(int retries) {
  FetchSettings settings;
  settings.retries = retries;
  return settings;
}

}  // namespace tunelark::testing
