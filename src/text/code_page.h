// Conversion between the program's code page (GBK) and UTF-8. The site
// recipes hand page bytes on as they came; what calls this is what shows or
// stores text for a person: the windows, the command line's output, the
// song's title and file name, and the finder when it reads a page's own
// charset.
#pragma once

#include <string>
#include <string_view>

namespace tunelark {

// Whether the bytes are well-formed UTF-8 (no overlongs, no surrogates).
bool IsValidUtf8(std::string_view bytes);

// Page or program text made readable: bytes that are valid UTF-8 as they
// are, anything else decoded from GBK. Always valid UTF-8; a byte GBK cannot
// decode becomes U+FFFD. Every window shows page text through this, so a
// page shows the same on every platform.
std::string DisplayUtf8(std::string_view bytes);

// Program literals (GBK) as UTF-8; each byte that starts no character GBK
// has becomes U+FFFD, and the next byte is read afresh.
std::string GbkToUtf8(std::string_view gbk);

// UTF-8 typed by the user as the program's code page. Characters GBK cannot
// hold become "?".
std::string Utf8ToGbk(std::string_view utf8);

}  // namespace tunelark
