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

// FetchBytes passed through BytesToText: the body up to its first zero byte.
std::string FetchText(std::string_view address);

}  // namespace tunelark
