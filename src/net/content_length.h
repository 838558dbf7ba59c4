// What a response's Content-Length tells page fetch, read once per response
// and handed to both of its users: the body collector, which may size its
// buffer by it, and the reading loop, which sizes its pieces by it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "net/fetch_limits.h"

namespace tunelark {

struct ContentLength {
  // The length for the body's buffer: set only for a value of decimal digits
  // alone (blanks around them allowed) that fits 64 bits, since a made-up
  // length must not decide an allocation.
  std::optional<std::uint64_t> declared;
  // The leading decimal number (after leading white space and an optional
  // sign) read the lenient way the Windows client reads it: n of at least 1
  // gives n + 1 bytes, at most kLargestPiece; 0, a negative value, no number
  // or a value that does not fit kContentLengthField give
  // kUnknownLengthPiece.
  std::size_t pieceSize = kUnknownLengthPiece;
};

// `value` is the header's value as the HTTP client hands it over, or
// nothing when the response has none.
ContentLength ReadContentLength(std::optional<std::string_view> value);

}  // namespace tunelark
