// What a candidate audio address goes through before it counts, whichever
// signal gave it: HTML entities decoded, script escapes undone, blanks
// trimmed, made absolute, and only http or https kept.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tunelark {

// "&amp;", "&lt;", "&gt;", "&quot;", "&apos;", "&nbsp;" and numeric
// references ("&#38;", "&#x26;") as UTF-8; anything else, such as a bare
// "&" or an unknown name, stays as it is. A reference to no character
// (zero, a surrogate, past U+10FFFF) becomes U+FFFD.
std::string DecodeEntities(std::string_view text);

// "\/" as "/" and "\uXXXX" as the character's UTF-8 (a surrogate pair as
// one character, a lone surrogate as U+FFFD); other backslashes stay.
std::string UndoScriptEscapes(std::string_view text);

// The candidate as an absolute http or https address against `base` (the
// page's address, or its <base href> made absolute), or nothing. Tabs and
// line breaks inside it are dropped, as a browser drops them; one with a
// zero byte is dropped whole.
std::optional<std::string> CleanCandidate(std::string_view raw, std::string_view base);

// Whether an absolute address is http or https with a host.
bool IsWebAddress(std::string_view address);

}  // namespace tunelark
