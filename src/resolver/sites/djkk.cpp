// djkk: the site changed its page encoding too often to keep up with, so the
// row only says so. No page is fetched, so there is nothing to check or cut.
#include <optional>

#include "resolver/notices.h"
#include "resolver/site_table.h"

namespace tunelark {
namespace {

RecipeResult Resolve(ResolverView& view, const SiteRow&) {
  view.ShowNotice(kRetiredSiteNotice, NoIcon, std::nullopt);
  return RecipeResult::Stopped;
}

}  // namespace

constinit const SiteRow kDjkkSite{
    .key = "djkk",
    .label = "djkk - dj\xE0\xCB\xE0\xCB\xCD\xF8\xCD\xA3\xD6\xB9\xBD\xE2\xCE\xF6",  // "djkk - dj嗨嗨网停止解析"
    .recipe = Resolve,
};

}  // namespace tunelark
