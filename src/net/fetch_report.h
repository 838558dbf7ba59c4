// What one try of a fetch came to, for a front end that says why a download
// failed (the command line) or traces every fetch (its --verbose). The
// fetch's result toward the recipes does not change: they still get the
// bytes, as a rule none on failure; the report travels beside them, to the
// observer of the thread's fetch run (fetch_run.h).
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "net/failure.h"

namespace tunelark {

struct FetchReport {
  std::string_view address;  // as the caller gave it
  long status = 0;           // of the final response; 0 when none arrived
  std::size_t bytes = 0;     // of the body returned
  std::chrono::milliseconds elapsed{0};
  // Why the transfer failed ("connection refused"); nothing when it ended
  // normally.
  Failure failure;
  int attempt = 1;           // 1 for the first try
  // The fetch will be tried again after `retryDelay`; otherwise this report
  // is the fetch's last.
  bool willRetry = false;
  std::chrono::milliseconds retryDelay{0};
};

using FetchObserver = std::function<void(const FetchReport& report)>;

}  // namespace tunelark
