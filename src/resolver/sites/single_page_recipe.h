// Sites whose play page holds the whole audio address, or all of it but the
// site's own host: 3378, MixDJ, MVPDJ and ccc333. One recipe serves them all;
// each site's file gives its markers.
#pragma once

#include <string_view>

#include "resolver/site_table.h"

namespace tunelark {

struct SinglePageMarkers {
  std::string_view valueStart{};
  std::string_view valueEnd{};
  std::string_view prefix{};         // what the page leaves out before the value, if anything
  bool pausesBeforeCheck = false;  // between the title and the check
};

// Page, title and check; Download is the prefix followed by the value.
RecipeResult ResolveSinglePage(ResolverView& view, const SiteRow& site, const SinglePageMarkers& markers);

}  // namespace tunelark
