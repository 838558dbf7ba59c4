// Page fetch: one HTTP GET of an address, the whole response body back.
//
// A fetch never reports an error: whatever goes wrong, the caller gets the
// bytes that arrived before it, as a rule none. Only http and https are
// fetched, on the first request and on every redirect.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tunelark {

// The body of the final response, whatever its status; empty when nothing
// was received.
std::string FetchBytes(std::string_view address);

struct FetchedPage {
  std::string body;
  std::optional<std::string> contentType;  // of the final response, when it had one
};

// FetchBytes with the final response's Content-Type. A response whose type
// says it is no page (audio/*, or application/octet-stream) is read only
// for its first `probeBytes`, which tell what it is: an address that is a
// song itself costs a few bytes, not the song.
FetchedPage FetchPage(std::string_view address, std::size_t probeBytes);

// Where a page's body goes piece by piece as it arrives, for a reader that
// needs the page once, start to end, and not the page itself.
class PageSink {
 public:
  virtual ~PageSink() = default;
  // A response starts over (a redirect, a retry): what came before is void.
  virtual void Restart() = 0;
  // The next bytes of the body.
  virtual void Take(std::string_view bytes) = 0;
};

// FetchPage with the body handed to `sink` as it arrives, under the same
// limits, instead of returned: `sink` is given just the bytes FetchPage's
// body would hold.
FetchedPage FetchPage(std::string_view address, std::size_t probeBytes, PageSink& sink);

// FetchBytes passed through BytesToText: the body up to its first zero byte.
std::string FetchText(std::string_view address);

}  // namespace tunelark
