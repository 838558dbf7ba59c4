// hcdj: the play page gives the file's path, quoted, and the site's player
// script the media host, quoted too.
#include "resolver/joined_text.h"
#include "resolver/recipe_steps.h"
#include "resolver/sites/prefix_recipe.h"

namespace tunelark {
namespace {

constexpr std::string_view kHost = "www.hcdj.com";
constexpr std::string_view kScriptPath = "/play/playwma.js";
constexpr std::string_view kExamplePath = "/play/50505.html";

constexpr PrefixMarkers kMarkers{
    .valueStart = "var url=",
    .valueEnd = ";",
    .scriptAddress = JoinedText<kHttpScheme, kHost, kScriptPath>::value,
    .prefixStart = "s_hcdjstr=\"",
    .prefixEnd = "\";//",
    .dropsDoubleQuotes = true,
};

RecipeResult Resolve(ResolverView& view, const SiteRow& site) { return ResolvePrefixSite(view, site, kMarkers); }

}  // namespace

constinit const SiteRow kHcdjSite{
    .key = "hcdj",
    .label = "hcdj",
    .checkToken = "hcdj",
    .titleStart = kHtmlTitleStart,
    .titleEnd = kHtmlTitleEnd,
    .recipe = Resolve,
    .examplePage = JoinedText<kHttpScheme, kHost, kExamplePath>::value,
};

}  // namespace tunelark
