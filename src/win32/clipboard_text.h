// The clipboard's text: put as ANSI text (CF_TEXT), byte for byte, and read
// as Unicode text.
#pragma once

#include <string>
#include <string_view>

namespace tunelark::win32 {

// Empties the clipboard and hands it `text` with its terminating zero. When
// the clipboard cannot be opened nothing changes; when the memory cannot be
// had the clipboard is left empty. Nothing is reported either way.
void PutClipboardText(std::string_view text);

// The clipboard's text in UTF-16; empty when it holds none or cannot be
// opened.
std::wstring ClipboardText();

}  // namespace tunelark::win32
