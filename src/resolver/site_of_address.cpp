/*
 * Finds the site row an address belongs to from its lower-case host name, and the row a --site
 * argument names. The host comes from the address splitter when it accepts the canonicalized
 * address, and from a plain cut otherwise. Each non-finder row whose lower-cased key occurs in
 * that host is a candidate, in table order. SiteOfAddress and SiteForAddress accept a single
 * candidate only; SiteForAddress falls back to the finder for an http or https address that names
 * none, and otherwise returns a sentence built with the key-list helpers.
 */
#include "resolver/site_of_address.h"

#include <charconv>
#include <cstddef>

#include "net/address.h"
#include "text/ascii.h"

namespace tunelark {
namespace {

// "user:password@host:port" between "scheme://" and the path, reduced to the
// host; used only when the address splitter rejects the address.
std::string_view CutHost(std::string_view address) {
  const std::size_t schemeEnd = address.find("://");
  std::string_view rest = schemeEnd == std::string_view::npos ? address : address.substr(schemeEnd + 3);
  rest = rest.substr(0, rest.find_first_of("/?#\\"));
  // The last '@' ends the user part, so a password holding '@' is dropped whole; the example
  // becomes "Host.com:80", then "Host.com".
  const std::size_t at = rest.rfind('@');
  if (at != std::string_view::npos) rest.remove_prefix(at + 1);
  // A bracketed host keeps its brackets and drops the port after them; with no ']' the npos + 1
  // wraps to 0 and the host is empty.
  if (!rest.empty() && rest.front() == '[') return rest.substr(0, rest.find(']') + 1);
  return rest.substr(0, rest.find(':'));
}

}  // namespace

std::string HostOfAddress(std::string_view address) {
  if (const auto parts = SplitAddress(CanonicalizeAddress(address))) return LowerAscii(parts->host);
  return LowerAscii(CutHost(address));
}

std::vector<SongSite> SitesNamedByHost(std::string_view address) {
  const std::string host = HostOfAddress(address);
  std::vector<SongSite> sites;
  for (const SongSite site : SongSite::All()) {
    if (site.IsFinder()) continue;
    const std::string_view key = site.Key();
    // An empty key is skipped, as find would match it in any host.
    if (!key.empty() && host.find(LowerAscii(key)) != std::string::npos) sites.push_back(site);
  }
  return sites;
}

std::optional<SongSite> SiteOfAddress(std::string_view address) {
  const std::vector<SongSite> sites = SitesNamedByHost(address);
  if (sites.size() != 1) return std::nullopt;
  return sites.front();
}

std::variant<SongSite, std::string> SiteForAddress(std::string_view address) {
  const std::vector<SongSite> named = SitesNamedByHost(address);
  if (named.size() == 1) return named.front();
  const std::string quoted = "'" + std::string(address) + "'";
  if (!named.empty()) {
    return "cannot tell the site of " + quoted + ": its host names more than one key (" + SiteKeys(named) +
           "); choose one with --site";
  }
  const auto parts = SplitAddress(CanonicalizeAddress(address));
  if (!parts || (parts->scheme != "http" && parts->scheme != "https")) {
    return "cannot tell the site of " + quoted + ": it is no http or https address, and names none of the keys " +
           SiteKeyList() + "; choose one with --site";
  }
  return SongSite::Finder();
}

// A number that is a row of the list is that row; anything else, numbers
// beyond the list included ("3378"), is a key.
std::optional<SongSite> ParseSiteArgument(std::string_view argument) {
  int index = 0;
  // A leading sign, a blank or a value too large for int makes this parse fail, and the argument
  // is then taken as a key.
  const auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), index);
  // The whole argument must be digits, so "3378x" is treated as a key.
  if (!argument.empty() && error == std::errc{} && end == argument.data() + argument.size()) {
    if (const auto row = SongSite::OfRow(index)) return row;
  }
  return SongSite::OfKey(LowerAscii(argument));
}

std::string SiteKeys(const std::vector<SongSite>& sites) {
  std::string keys;
  for (const SongSite site : sites) {
    if (!keys.empty()) keys += ", ";
    keys += site.Key();
  }
  return keys;
}

std::string SiteKeyList() {
  std::vector<SongSite> rows;
  for (const SongSite site : SongSite::All()) {
    if (!site.IsFinder()) rows.push_back(site);
  }
  return SiteKeys(rows);
}

// The last index is kSiteCount - 1.
std::string SiteRowRange() { return "0 to " + std::to_string(kSiteCount - 1); }

}  // namespace tunelark
