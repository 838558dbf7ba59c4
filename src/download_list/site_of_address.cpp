/*
 * Names a site from the host of an address. The host comes from the canonical split when that
 * succeeds, or else from a plain cut, and is lower-cased. Each table key is then searched for
 * inside the host, and only a single match names a site.
 */
#include "download_list/site_of_address.h"

#include <cstddef>

#include "net/address.h"
#include "resolver/site_table.h"
#include "text/ascii.h"

namespace tunelark {
namespace {

// "user:password@host:port" between "scheme://" and the path, reduced to the
// host; used only when the address splitter rejects the address.
std::string_view CutHost(std::string_view address) {
  const std::size_t schemeEnd = address.find("://");
  std::string_view rest = schemeEnd == std::string_view::npos ? address : address.substr(schemeEnd + 3);
  rest = rest.substr(0, rest.find_first_of("/?#\\"));
  const std::size_t at = rest.rfind('@');
  // The last '@' ends the user part: "a:b@c@host:80" leaves "host:80".
  if (at != std::string_view::npos) rest.remove_prefix(at + 1);
  // A bracketed host such as "[::1]:8080" is kept whole as "[::1]", so its colons are not taken
  // for a port.
  if (!rest.empty() && rest.front() == '[') return rest.substr(0, rest.find(']') + 1);
  return rest.substr(0, rest.find(':'));
}

}  // namespace

std::string HostOfAddress(std::string_view address) {
  if (const auto parts = SplitAddress(CanonicalizeAddress(address))) return LowerAscii(parts->host);
  return LowerAscii(CutHost(address));
}

std::vector<int> SitesNamedByHost(std::string_view address) {
  const std::string host = HostOfAddress(address);
  std::vector<int> rows;
  for (std::size_t row = 0; row < SiteTable.size(); ++row) {
    const std::string_view key = SiteTable[row].key;
    // Keys are lower-cased before the search. An empty key is skipped, since it would be found in
    // every host.
    if (!key.empty() && host.find(LowerAscii(key)) != std::string::npos) rows.push_back(static_cast<int>(row));
  }
  return rows;
}

std::optional<int> SiteOfAddress(std::string_view address) {
  const std::vector<int> rows = SitesNamedByHost(address);
  if (rows.size() != 1) return std::nullopt;
  return rows.front();
}

}  // namespace tunelark
