// UTF-8 and the UTF-16 of the wide-character Windows interfaces. Every text
// a window shows has been made UTF-8 by code_page.h first, so this is the
// only conversion left at the window's edge.
#pragma once

#include <string>
#include <string_view>

namespace tunelark {

std::wstring Utf8ToUtf16(std::string_view utf8);

// A lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::wstring_view utf16);

}  // namespace tunelark
