// hi193: the play page names a site address whose answer is the audio
// address itself.
#include "net/fetch.h"
#include "resolver/joined_text.h"
#include "resolver/recipe_steps.h"
#include "text/cut_text.h"

namespace tunelark {
namespace {

constexpr std::string_view kHost = "www.hi193.com";
constexpr std::string_view kRoot = "/";
// The page's value is appended to it as it is.
constexpr std::string_view kAnswerBase = JoinedText<kHttpScheme, kHost, kRoot>::value;

RecipeResult Resolve(ResolverView& view, const SiteRow& site) {
  const std::string page = PageStep(view);
  PauseStep(view);
  TitleStep(view, page, site);
  if (!CheckStep(view, page, site)) return RecipeResult::Stopped;
  const std::string value = ExtractStep(page, "<param name=\"url\" value=\"", "\">");
  PauseStep(view);
  // The answer goes into Download whole, whatever it is.
  view.WriteDownloadText(FetchText(ConcatText(kAnswerBase, value)));
  return RecipeResult::Completed;
}

}  // namespace

constinit const SiteRow kHi193Site{
    .key = "hi193",
    // "hi193  - 如果不知道地址请自行百度，谢谢" (two blanks after the name)
    .label = "hi193  - \xC8\xE7\xB9\xFB\xB2\xBB\xD6\xAA\xB5\xC0\xB5\xD8\xD6\xB7\xC7\xEB\xD7\xD4\xD0\xD0"
             "\xB0\xD9\xB6\xC8\xA3\xAC\xD0\xBB\xD0\xBB",
    .checkToken = "hi193",
    .titleStart = kHtmlTitleStart,
    .titleEnd = kHtmlTitleEnd,
    .recipe = Resolve,
};

}  // namespace tunelark
