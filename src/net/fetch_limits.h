// The limits page fetch holds to against hostile pages and servers, and the
// fixed facts of every request, whichever HTTP client carries it.
#pragma once

#include <chrono>
#include <cstddef>

namespace tunelark {

// The agent every request names, as the sites have always seen it.
inline constexpr char kUserAgent[] = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";

// Name lookup and connecting give up after this.
inline constexpr std::chrono::seconds kConnectTimeout{30};
// A transfer that moves less than one byte a second for this long counts as
// broken, and what arrived until then is the result.
inline constexpr std::chrono::seconds kStallTimeout{30};

// Largest body a fetch returns; the bytes beyond it are not read.
inline constexpr std::size_t kMaxBodyBytes = std::size_t{256} * 1024 * 1024;

// Redirects followed in one fetch; a response that asks for one more ends
// the fetch with nothing.
inline constexpr int kMaxRedirects = 10;

// Longest parts a usable address may have, in bytes.
inline constexpr std::size_t kMaxHostLength = 255;
inline constexpr std::size_t kMaxTargetLength = 2047;  // path with query
inline constexpr std::size_t kMaxUserNameLength = 127;
inline constexpr std::size_t kMaxPasswordLength = 127;

// Pieces a body is read in: one byte more than a short declared length, so
// the read that reports the end comes at once, and bounded otherwise.
inline constexpr std::size_t kLargestPiece = 102400;
inline constexpr std::size_t kUnknownLengthPiece = 10240;
// The Content-Length value is read into a field of this size with its
// terminating zero; a longer value counts as missing for the piece size.
inline constexpr std::size_t kContentLengthField = 32;

}  // namespace tunelark
