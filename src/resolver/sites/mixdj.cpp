// MixDJ: the play page gives the file's path on the site's own host. The
// file behind the address has no usable name; the user is told once per
// program start how to save it, after Download already shows it.
#include "resolver/joined_text.h"
#include "resolver/notices.h"
#include "resolver/recipe_steps.h"
#include "resolver/resolve_command.h"
#include "resolver/sites/single_page_recipe.h"

namespace tunelark {
namespace {

constexpr std::string_view kHost = "www.mixdj.com";
constexpr std::string_view kRoot = "/";

constexpr SinglePageMarkers kMarkers{
    .valueStart = "var fileUrl = \"",
    .valueEnd = "\";",
    .prefix = JoinedText<kHttpScheme, kHost, kRoot>::value,
};

RecipeResult Resolve(ResolverView& view, const SiteRow& site) {
  if (ResolveSinglePage(view, site, kMarkers) == RecipeResult::Stopped) return RecipeResult::Stopped;
  if (OnceNoticePending == 1) {
    view.ShowNotice(kMixdjDownloadNotice, InformationIcon, kMixdjDownloadNoticeTitle);
    OnceNoticePending = 0;
  }
  return RecipeResult::Completed;
}

}  // namespace

constinit const SiteRow kMixdjSite{
    .key = "mixdj",
    .label = "MixDJ MixDJ\xB6\xA5\xBC\xB6\xC8\xA8\xCD\xFE\xD7\xA8\xD2\xB5"
             "DJ\xD2\xF4\xC0\xD6\xCD\xF8",  // "MixDJ MixDJ顶级权威专业DJ音乐网"
    .checkToken = "mixdj",
    .titleStart = kHtmlTitleStart,
    .titleEnd = kHtmlTitleEnd,
    .recipe = Resolve,
};

}  // namespace tunelark
