/*
 * Turns raw candidate text into an absolute web address: DecodeEntities, then UndoScriptEscapes,
 * then tabs and line breaks erased, blanks trimmed, and the result resolved against the base and
 * kept only if IsWebAddress accepts it. Both decoders scan left to right, copying plain runs whole
 * and consuming one reference or escape at a time. An unrecognized "&" or backslash is copied and
 * the scan resumes just past it. Code points reach the output through AppendCodePoint.
 */
#include "resolver/generic/candidate_cleaning.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <utility>

#include "net/address_reference.h"
#include "resolver/generic/code_point.h"
#include "resolver/generic/named_references.h"
#include "text/ascii.h"

namespace tunelark {
namespace {

// What a numeric reference to one of the C1 controls stands for: the
// character of windows-1252 at that byte, as pages that meant it wrote it.
constexpr std::array<std::uint16_t, 32> kC1Replacements = {
    0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

constexpr bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsAsciiHexDigit(char c) { return IsAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
constexpr bool IsAsciiAlphanumeric(char c) {
  return IsAsciiDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A numeric reference after "&": "#" and decimal digits, or "#x" and hex
// digits, then ";" if there is one. Its code point goes to `out`.
std::size_t NumericReference(std::string_view rest, std::string& out) {
  // `rest` starts at "#", so digits begin at 1, or at 2 after "x".
  std::size_t at = 1;
  int base = 10;
  if (rest.size() > 1 && (rest[1] == 'x' || rest[1] == 'X')) {
    base = 16;
    at = 2;
  }
  const std::size_t digits = at;
  std::uint32_t code = 0;
  bool tooLarge = false;
  while (at < rest.size() && (base == 16 ? IsAsciiHexDigit(rest[at]) : IsAsciiDigit(rest[at]))) {
    const char c = rest[at++];
    const std::uint32_t digit = IsAsciiDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
    // Accumulation stops once past U+10FFFF; since 0x10FFFF * 16 + 15 fits in 32 bits, code never
    // wraps, while the remaining digits are still consumed.
    if (!tooLarge) code = code * base + digit;
    tooLarge = tooLarge || code > 0x10FFFF;
  }
  // "&#;" or "&#xg" has no digits: returning 0 makes the caller write "&" and copy the "#" as
  // plain text.
  if (at == digits) return 0;
  if (at < rest.size() && rest[at] == ';') ++at;
  // Any too-large run collapses to the single value 0x110000, whatever its digits were.
  if (tooLarge) code = 0x110000;
  // The index is code - 0x80, so 0x80 takes entry 0 and 0x9F entry 31.
  if (code >= 0x80 && code <= 0x9F) code = kC1Replacements[code - 0x80];
  AppendCodePoint(out, code);
  return at;
}

std::optional<std::uint32_t> HexQuad(std::string_view text) {
  if (text.size() < 4) return std::nullopt;
  std::uint32_t code = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + 4, code, 16);
  if (error != std::errc{} || end != text.data() + 4 || text[0] == '+' || text[0] == '-') return std::nullopt;
  return code;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsAsciiSpace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string DecodeEntities(std::string_view text, EntityPlace place) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    // With no "&" left, amp is npos, so amp - at is huge and substr copies the whole rest.
    const std::size_t amp = text.find('&', at);
    out += text.substr(at, amp - at);
    if (amp == std::string_view::npos) break;
    const std::string_view rest = text.substr(amp + 1);
    std::size_t length = 0;
    if (rest.starts_with('#')) {
      length = NumericReference(rest, out);
    } else if (const NamedReference* named = LongestNamedReference(rest)) {
      // In an attribute, a legacy name without ";" before "=" or a letter
      // or digit is part of an address's query ("&copy=2"), no reference.
      const std::size_t end = named->name.size();
      const bool legacy = !named->name.ends_with(';');
      // In an attribute, "a?x=1&copy=2" keeps "&copy" literally because the legacy name is
      // followed by "="; in Text it would decode.
      if (!(place == EntityPlace::Attribute && legacy && end < rest.size() &&
            (rest[end] == '=' || IsAsciiAlphanumeric(rest[end])))) {
        out += named->text;
        length = end;
      }
    }
    if (length == 0) out += '&';
    // Skips "&" and the consumed reference, or just "&" when length is 0.
    at = amp + 1 + length;
  }
  return out;
}

std::string UndoScriptEscapes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t slash = text.find('\\', at);
    out += text.substr(at, slash - at);
    if (slash == std::string_view::npos) break;
    const std::string_view rest = text.substr(slash + 1);
    if (rest.starts_with('/')) {
      out += '/';
      at = slash + 2;
    } else if (rest.starts_with('u') && HexQuad(rest.substr(1))) {
      std::uint32_t code = *HexQuad(rest.substr(1));
      // Six bytes: the backslash, "u" and four hex digits.
      at = slash + 6;
      if (code >= 0xD800 && code <= 0xDBFF && text.substr(at, 2) == "\\u") {
        const auto low = HexQuad(text.substr(at + 2));
        if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
          code = 0x10000 + ((code - 0xD800) << 10) + (*low - 0xDC00);
          at += 6;
        }
      }
      AppendCodePoint(out, code);
    } else {
      // Any other escape, such as "\n", keeps its backslash, and the byte after it is copied as
      // text.
      out += '\\';
      at = slash + 1;
    }
  }
  return out;
}

bool IsWebAddress(std::string_view address) {
  std::string_view rest;
  if (StartsWithLowerAscii(address, "http://")) {
    rest = address.substr(7);
  } else if (StartsWithLowerAscii(address, "https://")) {
    rest = address.substr(8);
  } else {
    return false;
  }
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  const std::string_view host = authority.substr(authority.rfind('@') + 1);
  return !host.empty() && !host.starts_with(':');
}

std::optional<std::string> CleanCandidate(std::string_view raw, std::string_view base) {
  std::string text = UndoScriptEscapes(DecodeEntities(raw));
  // Removed anywhere, not only at the ends: "a.mp\n3" becomes "a.mp3".
  std::erase_if(text, [](char c) { return c == '\t' || c == '\n' || c == '\r'; });
  // No request can carry a zero byte, and no text of the program holds one.
  if (text.find('\0') != std::string::npos) return std::nullopt;
  const std::string_view trimmed = TrimBlanks(text);
  if (trimmed.empty()) return std::nullopt;
  std::optional<std::string> absolute = ResolveAddressReference(base, trimmed);
  // The resolved form is checked again, so a reference that does not resolve to http or https with
  // a host is dropped.
  if (!absolute || !IsWebAddress(*absolute)) return std::nullopt;
  return absolute;
}

}  // namespace tunelark
