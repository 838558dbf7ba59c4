// Which row of the site table an address or a --site argument means.
#pragma once

#include "resolver/generic/generic_finder.h"

#include <string>
#include <string_view>
#include <vector>

#include "download_list/site_of_address.h"
#include "resolver/site_table.h"

namespace tunelark {

// The generic finder, in place of a site: its row comes after the table's,
// and no list shows it.
inline constexpr int kGenericSite = static_cast<int>(kSiteCount);

// The key of a row of the table, "generic" for kGenericSite, else empty.
std::string_view SiteKeyOf(int row);

// The row named by a --site argument: the decimal index of a row, a site
// key in any case, or "generic"; -1 when it names none.
int ParseSiteArgument(std::string_view argument);

// The keys of the given rows joined by ", ", for messages.
std::string SiteKeys(const std::vector<int>& rows);
// The keys of all rows, in row order.
std::string SiteKeyList();
// "0 to N", the rows' indexes, for messages.
std::string SiteRowRange();

}  // namespace tunelark
