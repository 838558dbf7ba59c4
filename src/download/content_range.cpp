/*
 * Parses a Content-Range header value into first byte, last byte and total, trimming blanks around
 * each piece. ReadContentRange cuts at the slash and then the dash, and Number accepts only a
 * whole run of decimal digits that fits in 64 bits.
 */
#include "download/content_range.h"

#include <charconv>

#include "text/ascii.h"

namespace tunelark {
namespace {

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsAsciiSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<std::uint64_t> Number(std::string_view text) {
  text = TrimBlanks(text);
  std::uint64_t value = 0;
  // The first character must be a digit, so "", "+5" and "-5" are refused before from_chars runs.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number too large for 64 bits, or text left after the digits as in "12x", is refused.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<ContentRange> ReadContentRange(std::string_view value) {
  value = TrimBlanks(value);
  if (!StartsWithLowerAscii(value, "bytes ")) return std::nullopt;
  // 6 is the length of "bytes ".
  value.remove_prefix(6);
  const std::size_t slash = value.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view range = TrimBlanks(value.substr(0, slash));
  const std::string_view total = TrimBlanks(value.substr(slash + 1));

  ContentRange parsed;
  if (total != "*") {
    parsed.total = Number(total);
    if (!parsed.total) return std::nullopt;
  }
  if (range == "*") return parsed.total ? std::optional(parsed) : std::nullopt;
  const std::size_t dash = range.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  parsed.first = Number(range.substr(0, dash));
  parsed.last = Number(range.substr(dash + 1));
  if (!parsed.first || !parsed.last || *parsed.last < *parsed.first) return std::nullopt;
  // The last byte must lie inside the total: "bytes 0-99/100" is read, "bytes 0-100/100" is not.
  if (parsed.total && *parsed.last >= *parsed.total) return std::nullopt;
  return parsed;
}

}  // namespace tunelark
