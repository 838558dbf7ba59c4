#include "resolver/generic/script_values.h"

#include <array>
#include <bit>
#include <string>

#include "text/ascii.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tunelark {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

constexpr std::array<std::string_view, 6> kAudioNameWords = {"file", "url", "src", "mp3", "m4a", "audio"};

// A name looked back at is at most this long; a longer run of name bytes
// before a string is no key a player script writes.
constexpr std::size_t kLongestName = 64;

bool IsNameByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
         c == '-' || c == '.';
}

// Whether `name` holds one of kAudioNameWords, in any case. Every quoted
// string of every script asks, and most names are short words.
bool IsAudioName(std::string_view name) {
  for (const std::string_view word : kAudioNameWords) {
    for (std::size_t at = 0; at + word.size() <= name.size(); ++at) {
      if (LowerAscii(name[at]) == word.front() && EqualsIgnoringAsciiCase(name.substr(at, word.size()), word)) {
        return true;
      }
    }
  }
  return false;
}

// The name whose value the string at `quote` is: "name" in `name = "`,
// `name: "`, `"name": "` or `'name' : '`; empty when there is none.
std::string_view NameBefore(std::string_view script, std::size_t quote, std::size_t floor) {
  std::size_t i = quote;
  const auto skipBlanks = [&] {
    while (i > floor && IsAsciiSpace(script[i - 1])) --i;
  };
  skipBlanks();
  if (i == floor || (script[i - 1] != ':' && script[i - 1] != '=')) return {};
  --i;
  skipBlanks();
  std::size_t end = i;
  if (i > floor && (script[i - 1] == '"' || script[i - 1] == '\'')) {
    --i;
    end = i;
  }
  const std::size_t lowest = end - std::min(end - floor, kLongestName);
  while (i > lowest && IsNameByte(script[i - 1])) --i;
  return script.substr(i, end - i);
}

// Where the string opened at `quote` closes, or kNone when its line (or the
// script) ends first.
std::size_t StringEnd(std::string_view script, std::size_t quote) {
  const char mark = script[quote];
  for (std::size_t i = quote + 1; i < script.size(); ++i) {
    const char c = script[i];
    if (c == mark) return i;
    if (c == '\n' || c == '\r') return kNone;
    if (c == '\\') ++i;
  }
  return kNone;
}

// The next byte that may open a string or a comment, sixteen bytes at a
// time where the script holds them; find_first_of would look each byte up
// in the set by a call of its own.
std::size_t NextMark(std::string_view script, std::size_t from) {
#if defined(__SSE2__)
  const auto is = [](__m128i bytes, char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
  for (; from + 16 <= script.size(); from += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(script.data() + from));
    const __m128i marks = _mm_or_si128(_mm_or_si128(is(bytes, '"'), is(bytes, '\'')), _mm_or_si128(is(bytes, '/'), is(bytes, '<')));
    const auto found = static_cast<unsigned>(_mm_movemask_epi8(marks));
    if (found != 0) return from + static_cast<std::size_t>(std::countr_zero(found));
  }
#endif
  for (; from < script.size(); ++from) {
    const char c = script[from];
    if (c == '"' || c == '\'' || c == '/' || c == '<') return from;
  }
  return kNone;
}

std::size_t LineEnd(std::string_view script, std::size_t from) {
  const std::size_t end = script.find_first_of("\r\n", from);
  return end == kNone ? script.size() : end;
}

}  // namespace

std::vector<std::string_view> NamedScriptValues(std::string_view script) {
  std::vector<std::string_view> values;
  // Bytes before `floor` belong to a string already read: a name is never
  // sought inside one.
  std::size_t floor = 0;
  std::size_t i = 0;
  while (i < script.size()) {
    const std::size_t at = NextMark(script, i);
    if (at == kNone) break;
    const std::string_view rest = script.substr(at);
    if (rest.starts_with("//") || rest.starts_with("<!--")) {
      i = LineEnd(script, at);
      floor = i;
    } else if (rest.starts_with("/*")) {
      const std::size_t close = script.find("*/", at + 2);
      i = close == kNone ? script.size() : close + 2;
      floor = i;
    } else if (script[at] == '"' || script[at] == '\'') {
      const std::size_t close = StringEnd(script, at);
      if (close == kNone) {
        i = LineEnd(script, at);
      } else {
        if (IsAudioName(NameBefore(script, at, floor))) values.push_back(script.substr(at + 1, close - at - 1));
        i = close + 1;
      }
      floor = at;
    } else {
      i = at + 1;
    }
  }
  return values;
}

}  // namespace tunelark
