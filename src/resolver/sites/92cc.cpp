// 92cc: the play page gives the file's path, and the player script on the
// site's static host the address template around it.
#include "resolver/joined_text.h"
#include "resolver/recipe_steps.h"
#include "resolver/sites/template_recipe.h"

namespace tunelark {
namespace {

constexpr std::string_view kStaticHost = "static.92cc.com";
constexpr std::string_view kScriptPath = "/mp/mp.js";

// The template is the src attribute of the script's <video> tag.
constexpr TemplateScript kScript{
    .address = JoinedText<kHttpScheme, kStaticHost, kScriptPath>::value,
    .templateStart = "ipadbg.png\" src=\"",
    .templateEnd = "\" type=\"video/mp4\" ",
};

RecipeResult Resolve(ResolverView& view, const SiteRow& site) {
  const std::string page = PageStep(view);
  PauseStep(view);
  TitleStep(view, page, site);
  if (!CheckStep(view, page, site)) return RecipeResult::Stopped;
  const std::string file = ExtractStep(page, "var danceFilePath = \"", "\";");
  WriteFromTemplate(view, kScript, file);
  return RecipeResult::Completed;
}

}  // namespace

constinit const SiteRow k92ccSite{
    .key = "92cc",
    .label = "92cc - \xC2\xD6\xBB\xD8\xCE\xE8\xC7\xFA\xCD\xF8 \xBD\xE2\xCE\xF6",  // "92cc - 轮回舞曲网 解析"
    .checkToken = "92cc",
    .titleStart = kHtmlTitleStart,
    .titleEnd = kHtmlTitleEnd,
    .recipe = Resolve,
};

}  // namespace tunelark
