// dj520: the play page gives the file's path after the site's host
// variable, and the site script lists the media hosts; the first one serves.
#include "resolver/joined_text.h"
#include "resolver/recipe_steps.h"
#include "resolver/sites/prefix_recipe.h"

namespace tunelark {
namespace {

constexpr std::string_view kHost = "www.dj520.com";
constexpr std::string_view kScriptPath = "/js/djcode.js";

constexpr PrefixMarkers kMarkers{
    .valueStart = "var listen_url = surl+\"",
    .valueEnd = "\";",
    .scriptAddress = JoinedText<kHttpScheme, kHost, kScriptPath>::value,
    .prefixStart = "var str=new Array(\"",
    .prefixEnd = "\",\"",
};

RecipeResult Resolve(ResolverView& view, const SiteRow& site) { return ResolvePrefixSite(view, site, kMarkers); }

}  // namespace

constinit const SiteRow kDj520Site{
    .key = "dj520",
    .label = "dj520 \xC7\xB0\xCE\xC0\xD2\xF4\xC0\xD6\xCD\xF8",  // "dj520 前卫音乐网"
    .checkToken = "dj520",
    .titleStart = kHtmlTitleStart,
    .titleEnd = kHtmlTitleEnd,
    .recipe = Resolve,
};

}  // namespace tunelark
