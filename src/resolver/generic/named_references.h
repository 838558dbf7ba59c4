// The HTML named character references ("amp;", "eacute;", the legacy
// "eacute" without its ";"), sorted by name, and the longest of them a
// text opens with.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace tunelark {

struct NamedReference {
  std::string_view name;  // without "&", with ";" where it has one
  std::string_view text;  // UTF-8
};

extern const std::array<NamedReference, 2231> kNamedReferences;

// The longest reference whose name `text` (what follows an "&") opens with;
// nullptr when none.
inline const NamedReference* LongestNamedReference(std::string_view text) {
  constexpr std::size_t kLongestName = 32;
  std::size_t length = 0;
  while (length < text.size() && length < kLongestName &&
         ((text[length] >= 'a' && text[length] <= 'z') || (text[length] >= 'A' && text[length] <= 'Z') ||
          (text[length] >= '0' && text[length] <= '9'))) {
    ++length;
  }
  if (length < text.size() && text[length] == ';') ++length;
  for (; length >= 2; --length) {
    const std::string_view wanted = text.substr(0, length);
    const auto found = std::lower_bound(kNamedReferences.begin(), kNamedReferences.end(), wanted,
                                        [](const NamedReference& r, std::string_view n) { return r.name < n; });
    if (found != kNamedReferences.end() && found->name == wanted) return &*found;
  }
  return nullptr;
}

}  // namespace tunelark
