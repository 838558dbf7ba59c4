// dj97: the play page gives the file value, and the site's player script the
// address template around it. The page's <title> carries the site's name;
// the song's own name is in a script variable, and only a page that passed
// the check may overwrite Title.
#include "resolver/joined_text.h"
#include "resolver/recipe_steps.h"
#include "resolver/sites/template_recipe.h"
#include "text/replace_text.h"

namespace tunelark {
namespace {

constexpr std::string_view kHost = "www.dj97.com";
constexpr std::string_view kScriptPath = "/common/player.js";

// The template is the src attribute of the script's <video> tag.
constexpr TemplateScript kScript{
    .address = JoinedText<kHttpScheme, kHost, kScriptPath>::value,
    .templateStart = "png\" src=\"",
    .templateEnd = "\" type=",
};

RecipeResult Resolve(ResolverView& view, const SiteRow& site) {
  const std::string page = PageStep(view);
  if (!CheckStep(view, page, site)) return RecipeResult::Stopped;
  TitleStep(view, page, site);
  // The value is a script literal in single quotes; double quotes stay.
  const std::string file = ReplaceText(ExtractStep(page, "var dance_file = ", ";"), "'");
  WriteFromTemplate(view, kScript, file);
  return RecipeResult::Completed;
}

}  // namespace

constinit const SiteRow kDj97Site{
    .key = "dj97",
    .label = "dj97 - \xCB\xAE\xBE\xA7"
             "dj\xCD\xF8 \xBD\xE2\xCE\xF6",  // "dj97 - 水晶dj网 解析"
    .checkToken = "dj97",
    .titleStart = "var dance_name = '",
    .titleEnd = "'; var",
    .recipe = Resolve,
};

}  // namespace tunelark
