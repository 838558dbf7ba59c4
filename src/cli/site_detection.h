// Which row of the site table an address or a --site argument means.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "download_list/site_of_address.h"

namespace tunelark {

// The row named by a --site argument: the decimal index of a row, or a site
// key in any case; -1 when it names none.
int ParseSiteArgument(std::string_view argument);

// The keys of the given rows joined by ", ", for messages.
std::string SiteKeys(const std::vector<int>& rows);
// The keys of all rows, in row order.
std::string SiteKeyList();
// "0 to N", the rows' indexes, for messages.
std::string SiteRowRange();

}  // namespace tunelark
