// 3378: the audio address is an argument of the play page's player call.
#include "resolver/joined_text.h"
#include "resolver/recipe_steps.h"
#include "resolver/sites/single_page_recipe.h"

namespace tunelark {
namespace {

constexpr std::string_view kDomain = "www.3378dj.com";  // shown in the label, and the play pages' host
constexpr std::string_view kLabelTail =
    " \xCF\xD6\xD4\xDA\xB2\xE2\xCA\xD4\xD3\xD0\xD0\xA7\xBF\xC9\xCF\xC2\xD4\xD8";  // " 现在测试有效可下载"

constexpr std::string_view kExamplePath = "/play/40404.html";

constexpr SinglePageMarkers kMarkers{
    .valueStart = ",'1','url','",
    .valueEnd = "','showaudiocontrols'",
    .pausesBeforeCheck = true,
};

RecipeResult Resolve(ResolverView& view, const SiteRow& site) { return ResolveSinglePage(view, site, kMarkers); }

}  // namespace

constinit const SiteRow k3378Site{
    .key = "3378",
    .label = JoinedText<kDomain, kLabelTail>::value,
    .checkToken = "3378",
    .titleStart = kHtmlTitleStart,
    .titleEnd = kHtmlTitleEnd,
    .recipe = Resolve,
    .examplePage = JoinedText<kHttpScheme, kDomain, kExamplePath>::value,
};

}  // namespace tunelark
