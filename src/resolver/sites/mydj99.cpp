// mydj99: the play page gives the file's path, and a script on the site's
// cache host gives the media host.
#include "resolver/joined_text.h"
#include "resolver/recipe_steps.h"
#include "resolver/sites/prefix_recipe.h"

namespace tunelark {
namespace {

constexpr std::string_view kCacheHost = "cache.mydj99.com";
constexpr std::string_view kScriptPath = "/script/server.js";
constexpr std::string_view kDomain = "www.mydj99.com";  // shown in the label
constexpr std::string_view kLabelHead =
    "mydj99 \xD7\xEE\xBA\xC3\xCC\xFD\xB5\xC4"
    "DJ\xCE\xE8\xC7\xFA\xCD\xF8\xD5\xBE-";  // "mydj99 最好听的DJ舞曲网站-"

constexpr PrefixMarkers kMarkers{
    .valueStart = "strFile = strFile + \"",
    .valueEnd = "\";",
    .scriptAddress = JoinedText<kHttpScheme, kCacheHost, kScriptPath>::value,
    .prefixStart = "var strFile = \"",
    .prefixEnd = "\";",
};

RecipeResult Resolve(ResolverView& view, const SiteRow& site) { return ResolvePrefixSite(view, site, kMarkers); }

}  // namespace

constinit const SiteRow kMydj99Site{
    .key = "mydj99",
    .label = JoinedText<kLabelHead, kDomain>::value,
    .checkToken = "mydj99",
    .titleStart = kHtmlTitleStart,
    .titleEnd = kHtmlTitleEnd,
    .recipe = Resolve,
};

}  // namespace tunelark
