/*
 * Reads one Content-Length value in two ways. StrictLength gives the buffer size and rejects
 * anything but digits and surrounding blanks. PieceSize gives the read-piece size and takes a
 * leading number leniently. ReadContentLength pairs the two results.
 */
#include "net/content_length.h"
#include "text/ascii.h"

#include <limits>

namespace tunelark {

namespace {

std::optional<std::uint64_t> StrictLength(std::string_view value) {
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r' ||
                            value.back() == '\n')) {
    value.remove_suffix(1);
  }
  if (value.empty()) return std::nullopt;
  std::uint64_t length = 0;
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  for (char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    auto digit = static_cast<std::uint64_t>(c - '0');
    // The check comes before the multiplication, so length * 10 + digit never exceeds the 64-bit
    // maximum.
    if (length > (kMax - digit) / 10) return std::nullopt;
    length = length * 10 + digit;
  }
  return length;
}

std::size_t PieceSize(std::string_view text) {
  // An overlong value is rejected by its whole length, before any blank is skipped.
  if (text.size() >= kContentLengthField) return kUnknownLengthPiece;
  while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Digits beyond the cap cannot change the answer, so the value saturates
  // there instead of overflowing on a 31-digit length.
  std::size_t value = 0;
  while (!text.empty() && text.front() >= '0' && text.front() <= '9') {
    if (value < kLargestPiece) value = value * 10 + static_cast<std::size_t>(text.front() - '0');
    text.remove_prefix(1);
  }
  if (negative || value == 0) return kUnknownLengthPiece;
  // Example: "  512abc" gives 513, while StrictLength rejects it. "0" or "-5" gives
  // kUnknownLengthPiece.
  return value >= kLargestPiece ? kLargestPiece : value + 1;
}

}  // namespace

ContentLength ReadContentLength(std::optional<std::string_view> value) {
  // With no header there is no declared length, and the piece size stays at its unknown default.
  if (!value) return {};
  return {StrictLength(*value), PieceSize(*value)};
}

}  // namespace tunelark
