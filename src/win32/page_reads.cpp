#include "win32/page_reads.h"

#include <utility>

namespace tunelark::win32 {

PageReads::~PageReads() {
  for (const std::unique_ptr<Reading>& reading : readings_) reading->worker.join();
}

void PageReads::Start(std::string text, PageSongsRequest request) {
  auto reading = std::make_unique<Reading>();
  reading->read.text = std::move(text);
  reading->read.request = std::move(request);
  Reading* at = reading.get();
  readings_.push_back(std::move(reading));
  at->worker = std::thread([at, window = window_] {
    at->read.many = SongsIfMany(at->read.request);
    at->done = true;
    PostMessageW(window, kPageReadMessage, 0, 0);
  });
}

std::vector<PageRead> PageReads::TakeRead() {
  std::vector<PageRead> read;
  for (auto it = readings_.begin(); it != readings_.end();) {
    if (!(*it)->done) {
      ++it;
      continue;
    }
    (*it)->worker.join();
    read.push_back(std::move((*it)->read));
    it = readings_.erase(it);
  }
  return read;
}

}  // namespace tunelark::win32
