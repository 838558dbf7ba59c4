// The tags the finder's walk reads, and the bytes that end a tag's name or
// an attribute: facts both the walk and the search for tag openings use.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "text/ascii.h"

namespace tunelark {

// The tags the finder reads: those that mark audio, and those whose text a
// browser reads as text to their end tag (or, <plaintext>, to the page's
// end), whatever markup it holds. Any other is walked over without keeping
// its attributes.
enum class HtmlTagKind {
  Other, Meta, A, Audio, Source, Base, Object, Param, Embed, Bgsound,
  Script, Style, Title, Textarea, Xmp, Iframe, Noembed, Noframes, Plaintext
};

inline constexpr std::array<std::pair<std::string_view, HtmlTagKind>, 18> kKeptTags = {{
    {"meta", HtmlTagKind::Meta},
    {"a", HtmlTagKind::A},
    {"audio", HtmlTagKind::Audio},
    {"source", HtmlTagKind::Source},
    {"base", HtmlTagKind::Base},
    {"object", HtmlTagKind::Object},
    {"param", HtmlTagKind::Param},
    {"embed", HtmlTagKind::Embed},
    {"bgsound", HtmlTagKind::Bgsound},
    {"script", HtmlTagKind::Script},
    {"style", HtmlTagKind::Style},
    {"title", HtmlTagKind::Title},
    {"textarea", HtmlTagKind::Textarea},
    {"xmp", HtmlTagKind::Xmp},
    {"iframe", HtmlTagKind::Iframe},
    {"noembed", HtmlTagKind::Noembed},
    {"noframes", HtmlTagKind::Noframes},
    {"plaintext", HtmlTagKind::Plaintext},
}};

inline constexpr std::size_t kLongestKeptName = 9;

constexpr bool IsTagNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Byte classes of the tag walk, looked up rather than compared: a page of
// twenty megabytes holds about a million tags.
enum : unsigned char { kBlank = 1, kSlash = 2, kClose = 4, kEquals = 8 };

inline constexpr std::array<unsigned char, 256> kByteClass = [] {
  std::array<unsigned char, 256> classes{};
  // HTML's blanks: a vertical tab is none.
  for (const char c : {' ', '\t', '\r', '\n', '\f'}) classes[static_cast<unsigned char>(c)] = kBlank;
  classes['/'] = kSlash;
  classes['>'] = kClose;
  classes['='] = kEquals;
  return classes;
}();

constexpr bool Is(char c, unsigned char classes) { return (kByteClass[static_cast<unsigned char>(c)] & classes) != 0; }

constexpr bool EndsName(char c) { return Is(c, kBlank | kSlash | kClose); }

// Whether `text` is `letters`, a word of lower-case ASCII letters, in any
// case: a byte folded to lower case by its 0x20 bit can only match a letter
// that way if it is that letter.
constexpr bool EqualsLetters(std::string_view text, std::string_view letters) {
  if (text.size() != letters.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((text[i] | 0x20) != letters[i]) return false;
  }
  return true;
}

constexpr HtmlTagKind KindOf(std::string_view name) {
  // Most names are of no kept tag's length, or begin otherwise: those are
  // known without a comparison.
  if (name.size() > kLongestKeptName || name.empty()) return HtmlTagKind::Other;
  const char first = static_cast<char>(name.front() | 0x20);
  for (const auto& [known, kind] : kKeptTags) {
    if (known.size() == name.size() && known.front() == first && EqualsLetters(name, known)) return kind;
  }
  return HtmlTagKind::Other;
}

// Whether a tag whose name begins with these two bytes (the second may
// already end the name) may be one of kKeptTags.
constexpr bool MayBeKept(char first, char second) {
  const char a = LowerAscii(first);
  const char b = LowerAscii(second);
  for (const auto& [known, kind] : kKeptTags) {
    if (known[0] != a) continue;
    if (known.size() == 1 ? EndsName(second) : known[1] == b) return true;
  }
  return false;
}

}  // namespace tunelark
