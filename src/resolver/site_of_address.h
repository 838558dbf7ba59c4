// The site an address belongs to, from its host name alone, and the site a
// --site argument names.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "resolver/song_site.h"

namespace tunelark {

// The host name of an address, lower case. Taken from the address as page
// fetch would split it; an address fetch cannot use still gets a host by a
// plain cut after "scheme://", so that its site can be named.
std::string HostOfAddress(std::string_view address);

// Every row whose key occurs in the host of the address, in table order.
// The site is known only when exactly one row matches: short keys such as
// "9ku" may also turn up inside another site's host.
std::vector<SongSite> SitesNamedByHost(std::string_view address);

// The one row the host names; nothing when it names none or several.
std::optional<SongSite> SiteOfAddress(std::string_view address);

// The site that resolves `address` when the user names none: the one row its
// host names, or the generic finder for an http or https address whose host
// names none. The reason (a sentence without the program's name) when it
// names several rows, or is no web address and names none.
std::variant<SongSite, std::string> SiteForAddress(std::string_view address);

// The site named by a --site argument: the decimal index of a row, a site key
// in any case, or "generic"; nothing when it names none.
std::optional<SongSite> ParseSiteArgument(std::string_view argument);

// The keys of the given sites joined by ", ", for messages.
std::string SiteKeys(const std::vector<SongSite>& sites);
// The keys of all rows of the site list, in row order.
std::string SiteKeyList();
// "0 to N", the rows' indexes, for messages.
std::string SiteRowRange();

}  // namespace tunelark
