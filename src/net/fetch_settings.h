// How page fetch reaches the network, where a front end wants otherwise than
// the defaults: the command line's --socket-timeout, --proxy and --retries.
// The window keeps the defaults, which are the fetch's plain behaviour.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "net/fetch_limits.h"

namespace tunelark {

struct FetchSettings {
  // Name lookup and connecting give up after this; so does a transfer that
  // moves less than one byte a second for as long.
  std::chrono::seconds connectTimeout = kConnectTimeout;
  std::chrono::seconds stallTimeout = kStallTimeout;
  // Absent: the system's proxy settings (the environment's *_proxy
  // variables on Linux). Empty: connect directly whatever they say.
  std::optional<std::string> proxy;
  // Further tries of a fetch that received nothing at all: no connection, a
  // reset before any response, a time-out before any byte. A response of
  // any status is never tried again.
  int retries = 0;
};

// Takes effect for the fetches that follow; set it before the first fetch,
// and before fetching on more than one thread.
void ConfigureFetch(FetchSettings settings);
const FetchSettings& CurrentFetchSettings();

// The pause before retry number `retry` (1 for the first): `first`, doubled
// for each retry after it, and never more than `longest`, so that a host
// that is briefly away gets time to come back.
std::chrono::milliseconds DoublingDelay(std::chrono::milliseconds first, std::chrono::milliseconds longest, int retry);

// The pause before a page fetch's retry number `retry`: short, since a
// page is small and the user waits for it.
std::chrono::milliseconds RetryDelay(int retry);

}  // namespace tunelark
