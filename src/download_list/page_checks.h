// Whether an address is a page of many songs, asked on threads of their own
// while a window goes on, and owned by that window: ending the checks asks
// those running to stop and waits for them, so that no check outlives what
// it answers to.
#pragma once

#include <atomic>
#include <functional>
#include <future>
#include <optional>
#include <vector>

#include "resolver/page_songs.h"

namespace tunelark {

class PageChecks {
 public:
  using Answer = std::function<void(std::optional<PageSongs>)>;

  PageChecks() = default;
  // Waits for the checks still running, which stop at their next link or
  // recipe pause: a fetch under way runs to its end (or its timeout).
  ~PageChecks();
  PageChecks(const PageChecks&) = delete;
  PageChecks& operator=(const PageChecks&) = delete;

  // SongsIfMany(request) on a thread of its own; its answer goes to
  // `answer` on that thread, unless the checks end first. The request's own
  // `cancelled`, if any, is replaced.
  void Start(PageSongsRequest request, Answer answer);

 private:
  std::atomic<bool> ending_{false};
  std::vector<std::future<void>> running_;
};

}  // namespace tunelark
