// Finding a text inside a text by the double-byte walk (see text_toolkit.h).
#pragma once

#include <cstdint>
#include <string_view>

namespace tunelark {

// Position of the first occurrence of `sought` that begins at or after
// `start` (below 1 counts as 1), or -1. An empty `sought` gives 1 whenever
// `start` lies within the text.
std::int32_t FindText(std::string_view text, std::string_view sought, std::int32_t start = 1);

}  // namespace tunelark
