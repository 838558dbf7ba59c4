#include "download_list/page_checks.h"

#include <chrono>
#include <utility>

namespace tunelark {

PageChecks::~PageChecks() {
  ending_ = true;
  for (std::future<void>& check : running_) check.wait();
}

void PageChecks::Start(PageSongsRequest request, Answer answer) {
  // Those that have answered go, so that a window open all day holds only
  // the checks under way.
  std::erase_if(running_, [](const std::future<void>& check) {
    return check.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  });
  request.cancelled = [this] { return ending_.load(); };
  running_.push_back(std::async(std::launch::async, [this, request = std::move(request), answer = std::move(answer)] {
    std::optional<PageSongs> many = SongsIfMany(request);
    // An answer begun as the checks end is waited for like the rest.
    if (!ending_) answer(std::move(many));
  }));
}

}  // namespace tunelark
