// Splitting a text at a delimiter found by the double-byte walk (see
// text_toolkit.h).
#pragma once

#include <string_view>

#include "text/text_list.h"

namespace tunelark {

// The pieces between delimiters. Empty text: no pieces. Empty delimiter: the
// whole text as one piece. A delimiter at the very end adds no empty piece.
TextList SplitText(std::string_view text, std::string_view delimiter);

}  // namespace tunelark
