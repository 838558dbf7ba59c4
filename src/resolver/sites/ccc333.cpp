// ccc333: the play page holds the whole audio address in a script variable.
#include "resolver/recipe_steps.h"
#include "resolver/sites/single_page_recipe.h"

namespace tunelark {
namespace {

constexpr SinglePageMarkers kMarkers{
    .valueStart = "var righturl=\"",
    .valueEnd = "\";</script>",
};

RecipeResult Resolve(ResolverView& view, const SiteRow& site) { return ResolveSinglePage(view, site, kMarkers); }

}  // namespace

constinit const SiteRow kCcc333Site{
    .key = "ccc333",
    .label = "ccc333 DJ\xBC\xAB\xCF\xDE\xD2\xF4\xC0\xD6\xCD\xF8",  // "ccc333 DJ极限音乐网"
    .checkToken = "ccc333",
    .titleStart = kHtmlTitleStart,
    .titleEnd = kHtmlTitleEnd,
    .recipe = Resolve,
};

}  // namespace tunelark
