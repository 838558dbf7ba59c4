/*
 * Pulls http and https addresses out of pasted text and drops repeats. ScanAddresses finds each
 * start with SchemeAt and each end with EndsAddress or with a comma or semicolon before another
 * scheme. TrimTail then cuts trailing punctuation. AddressesInText keeps the first address for
 * each SongAddressKey and counts the rest.
 */
#include "net/addresses_in_text.h"

#include <algorithm>
#include <set>

#include "net/address.h"
#include "text/ascii.h"

namespace tunelark {
namespace {

bool EndsAddress(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte <= 0x20 || byte >= 0x7F) return true;
  return c == '"' || c == '\'' || c == '<' || c == '>' || c == '`';
}

bool IsAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The length of "http://" or "https://" at `at`, or 0.
std::size_t SchemeAt(std::string_view text, std::size_t at) {
  for (const std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
    if (StartsWithLowerAscii(text.substr(at), scheme)) return scheme.size();
  }
  return 0;
}

// A closing bracket at the end belongs to the address only when the
// address opens as many as it closes, as in ".../a_(b)".
bool UnmatchedCloser(std::string_view address) {
  const char closer = address.back();
  // A closer other than ')' or ']' is taken as '}'; TrimTail only calls this with one of the
  // three.
  const char opener = closer == ')' ? '(' : closer == ']' ? '[' : '{';
  return std::count(address.begin(), address.end(), closer) > std::count(address.begin(), address.end(), opener);
}

std::string_view TrimTail(std::string_view address, std::size_t minimum) {
  constexpr std::string_view kSentencePunctuation = ".,;:!?";
  while (address.size() > minimum) {
    const char last = address.back();
    if (kSentencePunctuation.find(last) != std::string_view::npos ||
        ((last == ')' || last == ']' || last == '}') && UnmatchedCloser(address))) {
      address.remove_suffix(1);
    } else {
      break;
    }
  }
  return address;
}

}  // namespace

std::vector<std::string> ScanAddresses(std::string_view text) {
  std::vector<std::string> addresses;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t scheme = SchemeAt(text, at);
    if (scheme == 0 || (at > 0 && IsAsciiAlnum(text[at - 1]))) {
      ++at;
      continue;
    }
    std::size_t end = at + scheme;
    // "a,http://b" is a list of two; "?to=http://b" is one address.
    while (end < text.size() && !EndsAddress(text[end]) &&
           !((text[end - 1] == ',' || text[end - 1] == ';') && SchemeAt(text, end) > 0)) {
      ++end;
    }
    const std::string_view address = TrimTail(text.substr(at, end - at), scheme);
    const std::string_view afterScheme = address.substr(scheme);
    if (!afterScheme.empty() && afterScheme.front() != '/') addresses.emplace_back(address);
    at = end;
  }
  return addresses;
}

PastedAddresses AddressesInText(std::string_view text) {
  PastedAddresses pasted;
  std::set<std::string, std::less<>> seen;
  for (std::string& address : ScanAddresses(text)) {
    // The first spelling of each key is kept, and each later one is only counted.
    if (seen.insert(SongAddressKey(address)).second) {
      pasted.addresses.push_back(std::move(address));
    } else {
      ++pasted.duplicates;
    }
  }
  return pasted;
}

std::string SongAddressKey(std::string_view address) {
  const auto parts = SplitAddress(CanonicalizeAddress(address));
  // An address that cannot be split falls back to its text before "#", with its case unchanged.
  if (!parts) return std::string(CutFragment(address));
  const int defaultPort = parts->scheme == "https" ? 443 : 80;
  std::string key = parts->scheme + "://" + LowerAscii(parts->host);
  if (parts->port != defaultPort) key += ':' + std::to_string(parts->port);
  return key + parts->target;
}

}  // namespace tunelark
