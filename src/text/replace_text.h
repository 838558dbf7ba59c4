// Replacing every occurrence of a text by the double-byte walk (see
// text_toolkit.h).
#pragma once

#include <string>
#include <string_view>

namespace tunelark {

// Every occurrence of `sought`, from the first byte on and without overlap,
// replaced by `replacement`; the replacement is never searched again.
// A last byte of 0x80 or above with nothing after it is copied unchanged.
std::string ReplaceText(std::string_view text, std::string_view sought,
                        std::string_view replacement = {});

}  // namespace tunelark
