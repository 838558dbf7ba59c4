// What a candidate audio address goes through before it counts, whichever
// signal gave it: HTML entities decoded, script escapes undone, blanks
// trimmed, made absolute, and only http or https kept.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tunelark {

// Where a text stands, which decides whether a legacy reference (one
// without ";") counts before "=" or a letter or digit.
enum class EntityPlace { Text, Attribute };

// Character references as a browser reads them, as UTF-8: named ones
// ("&amp;", "&eacute;", the legacy "&eacute" without ";"), decimal and hex
// ones with or without ";" ("&#38;", "&#x26"). A bare "&" or an unknown
// name stays as it is. A reference to no character (zero, a surrogate, past
// U+10FFFF) becomes U+FFFD, one to a C1 control the windows-1252 character
// of that byte.
std::string DecodeEntities(std::string_view text, EntityPlace place = EntityPlace::Attribute);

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
