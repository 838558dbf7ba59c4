/*
 * Keeps the process's single HTTP client root, opened lazily under a mutex so that concurrent
 * callers open it only once.
 */
#include "net/fetch_context.h"


namespace tunelark {

HttpClientRoot* FetchContext::Root() {
  std::lock_guard lock(mutex_);
  if (!root_) root_.reset(OpenHttpClientRoot(CurrentFetchSettings()));
  return root_.get();
}

bool FetchContext::HasRoot() const {
  std::lock_guard lock(mutex_);
  return root_ != nullptr;
}

FetchContext& TheFetchContext() {
  static FetchContext context;
  return context;
}

}  // namespace tunelark
