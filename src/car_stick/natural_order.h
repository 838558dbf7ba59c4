// The order people expect of numbered file names: "2 歌" before "10 歌".
#pragma once

#include <string_view>

namespace tunelark {

// Runs of ASCII digits compare by their value (leading zeros aside, then
// the shorter run first); everything else byte by byte, ASCII letters
// without regard to case.
bool NaturalLess(std::string_view left, std::string_view right);

}  // namespace tunelark
