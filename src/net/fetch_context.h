// The process-wide state of page fetch: the HTTP client's root, created by
// the first fetch that needs the network and kept until the program ends.
// Page fetch keeps nothing else between calls; what a front end asks of a
// run is the thread's (fetch_run.h).
#pragma once

#include <memory>
#include <mutex>

#include "net/http_client.h"

namespace tunelark {

class FetchContext {
 public:
  // The root, created now if it is not there yet; nullptr when it cannot be
  // created, and the next call tries again.
  HttpClientRoot* Root();
  bool HasRoot() const;

 private:
  mutable std::mutex mutex_;
  std::unique_ptr<HttpClientRoot, HttpClientRootDeleter> root_;
};

FetchContext& TheFetchContext();

}  // namespace tunelark
