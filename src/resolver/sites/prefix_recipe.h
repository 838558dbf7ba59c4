// Sites that keep the media host in a script of their own and put only the
// file's path into the play page: hcdj, dj520, 9ku and mydj99. One recipe
// serves them all; each site's file gives its markers.
#pragma once

#include <string_view>

#include "resolver/site_table.h"

namespace tunelark {

struct PrefixMarkers {
  std::string_view valueStart{};  // the file's path in the play page
  std::string_view valueEnd{};
  std::string_view scriptAddress{};
  std::string_view prefixStart{};  // the media host in the script
  std::string_view prefixEnd{};
  bool dropsDoubleQuotes = false;  // from value and prefix, for a site that cuts them with their quotes
};

// Page, title and check; the value from the page, then the prefix from the
// script; Download is the prefix followed by the value.
RecipeResult ResolvePrefixSite(ResolverView& view, const SiteRow& site, const PrefixMarkers& markers);

}  // namespace tunelark
