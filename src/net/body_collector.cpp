#include "net/body_collector.h"

#include <algorithm>

#include "platform/large_buffer.h"

namespace tunelark {

std::size_t BodyCollector::Append(std::string_view bytes) {
  if (!started_) {
    started_ = true;
    if (declared_ && *declared_ <= cap_) body_.reserve(static_cast<std::size_t>(*declared_));
  }
  std::size_t room = cap_ - std::min(cap_, body_.size());
  std::size_t kept = std::min(room, bytes.size());
  const std::size_t capacity = body_.capacity();
  if (body_.size() + kept > capacity) {
    // Growing as std::string does, but with the new block advised before
    // its pages are first touched.
    body_.reserve(std::min(cap_, std::max(body_.size() + kept, 2 * capacity)));
    AdviseLargeBuffer(body_.data(), body_.capacity());
  } else if (!advised_) {
    AdviseLargeBuffer(body_.data(), capacity);
  }
  advised_ = true;
  body_.append(bytes.data(), kept);
  return kept;
}

std::string BodyCollector::Take() {
  std::string body = std::move(body_);
  body_.clear();
  started_ = false;
  advised_ = false;
  declared_.reset();
  // A lying Content-Length may have reserved far more than arrived; the
  // caller should not carry that around.
  if (body.capacity() > 2 * body.size() + 4096) body.shrink_to_fit();
  return body;
}

}  // namespace tunelark
