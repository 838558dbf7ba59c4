// Quoted values in a page's scripts that a key or variable named like an
// audio address holds: `file: "a.mp3"`, `"mp3url":"a.mp3"`, `var url='a.mp3'`.
#pragma once

#include <string_view>
#include <vector>

namespace tunelark {

// In order, the raw text between the quotes (escapes not undone) of every
// string written after "name:" or "name=", where the name (bare or quoted)
// holds one of the words file, url, src, mp3, m4a or audio in any case.
// Strings end at their line's end when unclosed, and comments ("//",
// "<!--", "/* */") are passed over: code a site commented out plays
// nothing. Linear in the script's length.
std::vector<std::string_view> NamedScriptValues(std::string_view script);

}  // namespace tunelark
