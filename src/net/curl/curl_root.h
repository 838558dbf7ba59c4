// The libcurl client's root: the share handle every hop of the process
// uses (cookies, name lookups, TLS sessions), behind a lock per kind of
// shared data, since downloads and fetches run on several threads.
#pragma once

#include <curl/curl.h>

#include <array>
#include <mutex>

namespace tunelark {

struct HttpClientRoot {
  CURLSH* share = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;
};

}  // namespace tunelark
