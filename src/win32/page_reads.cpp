/*
 * Each Start hands the request to the page checks, whose callback stores the finished read under
 * the mutex and posts kPageReadMessage; TakeRead then swaps the whole queue out.
 */
#include "win32/page_reads.h"

#include <utility>

namespace tunelark::win32 {

void PageReads::Start(std::string text, PageSongsRequest request) {
  PageRead read{std::move(text), request, std::nullopt};
  checks_.Start(std::move(request), [this, read = std::move(read)](std::optional<PageSongs> many) mutable {
    read.many = std::move(many);
    {
      const std::lock_guard lock(mutex_);
      read_.push_back(std::move(read));
    }
    PostMessageW(window_, kPageReadMessage, 0, 0);
  });
}

std::vector<PageRead> PageReads::TakeRead() {
  const std::lock_guard lock(mutex_);
  return std::exchange(read_, {});
}

}  // namespace tunelark::win32
