// Which responses page fetch follows to another address; how many times is
// kMaxRedirects.
#pragma once

#include <string_view>

#include "net/fetch_limits.h"

namespace tunelark {

// 301, 302, 303, 307 and 308: the statuses whose Location is followed.
bool IsFollowedRedirectStatus(long status);

// Only http and https are fetched, on the first request and on every hop.
bool IsFetchedScheme(std::string_view lowerCaseScheme);

}  // namespace tunelark
