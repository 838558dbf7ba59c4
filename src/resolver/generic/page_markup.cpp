/*
 * Takes in each script as it ends and each flashvars attribute, and fills the PageMarkup lists the
 * signals read later, every entry tagged with the caller's `place`. A script's type decides
 * whether it is also read as JSON-LD. A flashvars value is split into name=value pairs, and only
 * the song names keep their address.
 */
#include "resolver/generic/page_markup.h"

#include <array>

#include "resolver/generic/candidate_cleaning.h"
#include "resolver/generic/json_ld.h"
#include "resolver/generic/script_values.h"
#include "text/ascii.h"

namespace tunelark {

void PageMarkup::AddScript(std::string_view type, std::string_view text, std::size_t place) {
  while (!type.empty() && IsAsciiSpace(type.back())) type.remove_suffix(1);
  while (!type.empty() && IsAsciiSpace(type.front())) type.remove_prefix(1);
  if (EqualsIgnoringAsciiCase(type, "application/ld+json")) {
    ++jsonLdScripts;
    JsonLdAudio audio = AudioInJsonLd(text);
    // A script that fails to read is counted in both jsonLdScripts and invalidJsonLdScripts.
    if (!audio.valid) ++invalidJsonLdScripts;
    for (const std::string& url : audio.contentUrls) jsonLdUrls.Add(url, place);
  }
  // This runs for JSON-LD scripts too, so their quoted values under audio-like names reach
  // scriptValues as well as jsonLdUrls.
  for (const std::string_view value : NamedScriptValues(text)) scriptValues.Add(value, place);
}

namespace {

// The names under which Flash players take the song.
constexpr std::array<std::string_view, 4> kFlashvarsNames = {"file", "mp3", "soundfile", "url"};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A "%" is decoded only when two hex digits follow it; "%4" at the end or "%zz" is kept as
    // written.
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

void PageMarkup::AddFlashvars(std::string_view value, std::size_t place) {
  ++flashvars;
  // The attribute's references first: "&amp;" parts pairs as "&" does.
  const std::string decoded = DecodeEntities(value);
  std::string_view rest = decoded;
  // A pair without "=", or an empty one as "&&" leaves, adds nothing. Each pair under a known name
  // adds its own address, so "file=a&url=b" adds two.
  while (!rest.empty()) {
    const std::size_t amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    const std::size_t equals = pair.find('=');
    if (equals != std::string_view::npos) {
      const std::string_view name = pair.substr(0, equals);
      for (const std::string_view known : kFlashvarsNames) {
        if (EqualsIgnoringAsciiCase(name, known)) {
          // Its "&"s written as references again: the address is cleaned
          // as any candidate is, references decoded, and what the escapes
          // gave is no reference.
          std::string address;
          // For example "a%2Emp3" gives "a.mp3", and "%26" gives "&amp;", which cleaning turns
          // back into a plain "&".
          for (const char c : PercentDecoded(pair.substr(equals + 1))) address += c == '&' ? "&amp;" : std::string(1, c);
          flashvarsAddresses.Add(address, place);
          break;
        }
      }
    }
    if (amp == std::string_view::npos) break;
    rest.remove_prefix(amp + 1);
  }
}

}  // namespace tunelark
