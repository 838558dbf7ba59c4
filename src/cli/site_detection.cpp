#include "cli/site_detection.h"

#include <algorithm>
#include <charconv>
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
  if (at != std::string_view::npos) rest.remove_prefix(at + 1);
  if (!rest.empty() && rest.front() == '[') return rest.substr(0, rest.find(']') + 1);
  return rest.substr(0, rest.find(':'));
}

}  // namespace

// A number that is a row of the list is that row; anything else, numbers
// beyond the list included ("3378"), is a key.
std::string_view SiteKeyOf(int row) {
  if (row == kGenericSite) return kGenericSiteKey;
  if (row < 0 || static_cast<std::size_t>(row) >= SiteTable.size()) return {};
  return SiteTable[static_cast<std::size_t>(row)].key;
}

int ParseSiteArgument(std::string_view argument) {
  unsigned index = 0;
  const auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), index);
  if (!argument.empty() && error == std::errc{} && end == argument.data() + argument.size() &&
      index < SiteTable.size()) {
    return static_cast<int>(index);
  }
  const std::string key = LowerAscii(argument);
  if (key == kGenericSiteKey) return kGenericSite;
  return FindSiteByKey(key);
}

std::string HostOfAddress(std::string_view address) {
  if (const auto parts = SplitAddress(CanonicalizeAddress(address))) return LowerAscii(parts->host);
  return LowerAscii(CutHost(address));
}

std::vector<int> SitesNamedByHost(std::string_view address) {
  const std::string host = HostOfAddress(address);
  std::vector<int> rows;
  for (std::size_t row = 0; row < SiteTable.size(); ++row) {
    const std::string_view key = SiteTable[row].key;
    if (!key.empty() && host.find(LowerAscii(key)) != std::string::npos) rows.push_back(static_cast<int>(row));
  }
  return rows;
}

std::string SiteKeys(const std::vector<int>& rows) {
  std::string keys;
  for (const int row : rows) {
    if (!keys.empty()) keys += ", ";
    keys += SiteTable[static_cast<std::size_t>(row)].key;
  }
  return keys;
}

std::string SiteKeyList() {
  std::vector<int> rows(SiteTable.size());
  for (std::size_t row = 0; row < rows.size(); ++row) rows[row] = static_cast<int>(row);
  return SiteKeys(rows);
}

std::string SiteRowRange() { return "0 to " + std::to_string(SiteTable.size() - 1); }

}  // namespace tunelark
