// What each platform supplies to the code page conversions: one character
// at a time through its own GBK table. Which bytes make a character, and
// what stands in for one that does not convert, is decided once for every
// platform in code_page.cpp.
#pragma once

#include <string>
#include <string_view>

namespace tunelark {

// Appends the GBK character (one byte of 0x80 and above, or a lead byte
// with its trail byte) as UTF-8. False, with `utf8` unchanged, when the
// platform's table has no character for those bytes.
bool AppendGbkAsUtf8(std::string_view character, std::string& utf8);

// Appends the one well-formed UTF-8 character as GBK. False, with `gbk`
// unchanged, when GBK has no bytes for it.
bool AppendUtf8AsGbk(std::string_view character, std::string& gbk);

}  // namespace tunelark
