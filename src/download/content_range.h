// What a Content-Range header says about the bytes of a 206 or 416 answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tunelark {

struct ContentRange {
  std::optional<std::uint64_t> first;  // absent for "bytes */TOTAL"
  std::optional<std::uint64_t> last;
  std::optional<std::uint64_t> total;  // absent for "/*"
};

// "bytes FIRST-LAST/TOTAL", "bytes FIRST-LAST/*" or "bytes */TOTAL"; nothing
// for anything else, or a range whose last byte comes before its first or
// lies beyond the total.
std::optional<ContentRange> ReadContentRange(std::string_view value);

}  // namespace tunelark
