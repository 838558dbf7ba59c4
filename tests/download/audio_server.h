// A media host on loopback for download tests: serves one audio body with
// or without Range support, and can cut any transfer short.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "loopback_server.h"

namespace tunelark::testing {

// The first byte a request asks for with "Range: bytes=N-", or 0.
inline std::uint64_t RangeStart(const ReceivedRequest& request) {
  const std::optional<std::string> range = request.Header("Range");
  if (!range || !range->starts_with("bytes=")) return 0;
  return std::stoull(range->substr(6));
}

struct AudioAnswer {
  bool ranges = true;                  // answers a Range with 206
  std::string contentType = "audio/mpeg";
  // How many bytes of the body (from where the answer starts) go out before
  // the connection is closed; all of them when it returns nothing.
  std::function<std::optional<std::uint64_t>(std::uint64_t start)> cut = {};
  bool reset = false;                  // a cut ends with a reset, not a close
};

// Answers with `body` as a media host would: the whole with 200, or from
// the asked byte on with 206 and its Content-Range, or 416 past the end.
inline void SendAudio(Connection& c, const std::string& body, const AudioAnswer& answer) {
  std::uint64_t start = answer.ranges ? RangeStart(c.Request()) : 0;
  if (start > 0 && start >= body.size()) {
    SendResponse(c, 416, "", {{"Content-Range", "bytes */" + std::to_string(body.size())}});
    return;
  }
  HttpHeaders headers{{"Content-Type", answer.contentType}};
  if (start > 0) {
    headers.push_back({"Content-Range", "bytes " + std::to_string(start) + "-" + std::to_string(body.size() - 1) +
                                            "/" + std::to_string(body.size())});
  }
  std::string head = "HTTP/1.0 " + std::to_string(start > 0 ? 206 : 200) + " " + ReasonPhrase(start > 0 ? 206 : 200) +
                     "\r\nContent-Length: " + std::to_string(body.size() - start) + "\r\n";
  for (const HttpHeader& header : headers) head += header.name + ": " + header.value + "\r\n";
  if (!c.Write(head + "\r\n")) return;
  const std::optional<std::uint64_t> sent = answer.cut ? answer.cut(start) : std::nullopt;
  const std::uint64_t count = sent ? std::min<std::uint64_t>(*sent, body.size() - start) : body.size() - start;
  if (!c.Write(std::string_view(body).substr(start, count))) return;
  if (sent && answer.reset) {
    c.SleepFor(std::chrono::milliseconds(10));
    c.Abort();
  }
}

}  // namespace tunelark::testing
