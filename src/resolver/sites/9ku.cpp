// 9ku: the play page gives the file's path, and the site's address service
// answers with a script that names the media host.
#include "resolver/joined_text.h"
#include "resolver/recipe_steps.h"
#include "resolver/sites/prefix_recipe.h"

namespace tunelark {
namespace {

constexpr std::string_view kHost = "www.9ku.com";
constexpr std::string_view kExamplePath = "/play/101010.htm";
constexpr std::string_view kServiceHost = "dz.9ku.com";
constexpr std::string_view kRoot = "/";

constexpr PrefixMarkers kMarkers{
    .valueStart = "firstplay=DzUrl+\"",
    .valueEnd = "\";}",
    .scriptAddress = JoinedText<kHttpScheme, kServiceHost, kRoot>::value,
    .prefixStart = "var DzUrl=\"",
    .prefixEnd = "\";",
};

RecipeResult Resolve(ResolverView& view, const SiteRow& site) { return ResolvePrefixSite(view, site, kMarkers); }

}  // namespace

constinit const SiteRow k9kuSite{
    .key = "9ku",
    .label = "9ku \xBE\xC5\xBF\xE1\xD2\xF4\xC0\xD6\xCD\xF8",  // "9ku 九酷音乐网"
    .checkToken = "9ku",
    .titleStart = kHtmlTitleStart,
    .titleEnd = kHtmlTitleEnd,
    .recipe = Resolve,
    .examplePage = JoinedText<kHttpScheme, kHost, kExamplePath>::value,
};

}  // namespace tunelark
