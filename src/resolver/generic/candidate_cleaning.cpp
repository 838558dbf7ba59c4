#include "resolver/generic/candidate_cleaning.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <utility>

#include "net/address_reference.h"
#include "resolver/generic/code_point.h"
#include "text/ascii.h"

namespace tunelark {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kNamedEntities = {{
    {"amp", "&"},
    {"lt", "<"},
    {"gt", ">"},
    {"quot", "\""},
    {"apos", "'"},
    {"nbsp", "\xC2\xA0"},
}};

// Longest reference looked at: "&#x10FFFF;" and a few leading zeros.
constexpr std::size_t kLongestReference = 16;

// The code point of "#NNN" or "#xHH"; nothing when it is not one. A number
// too large for the type is past U+10FFFF all the same.
std::optional<std::uint32_t> NumericReference(std::string_view body) {
  if (!body.starts_with('#') || body.size() < 2) return std::nullopt;
  body.remove_prefix(1);
  int base = 10;
  if (body.front() == 'x' || body.front() == 'X') {
    base = 16;
    body.remove_prefix(1);
  }
  if (body.empty()) return std::nullopt;
  std::uint32_t code = 0;
  const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), code, base);
  if (end != body.data() + body.size()) return std::nullopt;
  if (error == std::errc::result_out_of_range) return 0x110000;
  return error == std::errc{} ? std::optional(code) : std::nullopt;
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

std::string DecodeEntities(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t amp = text.find('&', at);
    out += text.substr(at, amp - at);
    if (amp == std::string_view::npos) break;
    const std::size_t semicolon = text.substr(amp + 1, kLongestReference).find(';');
    bool decoded = false;
    if (semicolon != std::string_view::npos) {
      const std::string_view body = text.substr(amp + 1, semicolon);
      if (const auto code = NumericReference(body)) {
        AppendCodePoint(out, *code);
        decoded = true;
      } else {
        for (const auto& [name, character] : kNamedEntities) {
          if (body == name) {
            out += character;
            decoded = true;
            break;
          }
        }
      }
    }
    if (decoded) {
      at = amp + 1 + semicolon + 1;
    } else {
      out += '&';
      at = amp + 1;
    }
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
  std::erase_if(text, [](char c) { return c == '\t' || c == '\n' || c == '\r'; });
  // No request can carry a zero byte, and no text of the program holds one.
  if (text.find('\0') != std::string::npos) return std::nullopt;
  const std::string_view trimmed = TrimBlanks(text);
  if (trimmed.empty()) return std::nullopt;
  std::optional<std::string> absolute = ResolveAddressReference(base, trimmed);
  if (!absolute || !IsWebAddress(*absolute)) return std::nullopt;
  return absolute;
}

}  // namespace tunelark
