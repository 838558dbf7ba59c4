// ASCII-only helpers for the parts of addresses and headers that are
// case-insensitive by protocol (schemes, host names, header names). Page
// text is never folded: its searches are case-sensitive bytes.
#pragma once

#include <string>
#include <string_view>

namespace tunelark {

constexpr char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = LowerAscii(c);
  return lower;
}

// Whether `text` begins with `lowerCasePrefix`, ignoring the case of ASCII
// letters in `text`.
constexpr bool StartsWithLowerAscii(std::string_view text, std::string_view lowerCasePrefix) {
  if (text.size() < lowerCasePrefix.size()) return false;
  for (std::size_t i = 0; i < lowerCasePrefix.size(); ++i) {
    if (LowerAscii(text[i]) != lowerCasePrefix[i]) return false;
  }
  return true;
}

constexpr bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// Blanks as C's isspace sees them in the "C" locale, without its locale.
constexpr bool IsAsciiSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace tunelark
