// MVPDJ: the play page's JSON song record gives the file's path on the
// site's own host.
#include "resolver/joined_text.h"
#include "resolver/recipe_steps.h"
#include "resolver/sites/single_page_recipe.h"

namespace tunelark {
namespace {

constexpr std::string_view kHost = "www.mvpdj.com";  // also shown in the label
constexpr std::string_view kLabelHead = "MVPDJ\xD2\xF4\xC0\xD6\xCD\xF8(";  // "MVPDJ音乐网("
constexpr std::string_view kLabelTail =
    ") - \xB7\xA2\xCF\xD6\xD2\xF4\xC0\xD6 \xB7\xD6\xCF\xED\xBF\xEC\xC0\xD6";  // ") - 发现音乐 分享快乐"

constexpr SinglePageMarkers kMarkers{
    .valueStart = ",\"url\":\"",
    .valueEnd = "\",\"time\"",
    // No slash: the page's value begins with its own.
    .prefix = JoinedText<kHttpScheme, kHost>::value,
};

RecipeResult Resolve(ResolverView& view, const SiteRow& site) { return ResolveSinglePage(view, site, kMarkers); }

}  // namespace

constinit const SiteRow kMvpdjSite{
    .key = "mvpdj",
    .label = JoinedText<kLabelHead, kHost, kLabelTail>::value,
    .checkToken = "mvpdj",
    .titleStart = kHtmlTitleStart,
    .titleEnd = kHtmlTitleEnd,
    .recipe = Resolve,
};

}  // namespace tunelark
