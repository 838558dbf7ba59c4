// The site an address belongs to, from its host name alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tunelark {

// The host name of an address, lower case. Taken from the address as page
// fetch would split it; an address fetch cannot use still gets a host by a
// plain cut after "scheme://", so that its site can be named.
std::string HostOfAddress(std::string_view address);

// Every row whose key occurs in the host of the address, in table order.
// The site is known only when exactly one row matches: short keys such as
// "9ku" may also turn up inside another site's host.
std::vector<int> SitesNamedByHost(std::string_view address);

// The one row the host names; nothing when it names none or several.
std::optional<int> SiteOfAddress(std::string_view address);

}  // namespace tunelark
