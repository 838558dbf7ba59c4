/*
 * Fills Download from a player script's address template, putting the play page's file value
 * wherever the quoted placeholder stands.
 */
#include "resolver/sites/template_recipe.h"

#include "net/fetch.h"
#include "resolver/recipe_steps.h"
#include "text/replace_text.h"

namespace tunelark {

void WriteFromTemplate(ResolverView& view, const TemplateScript& script, std::string_view file) {
  const std::string addressTemplate =
      ExtractStep(FetchText(script.address), script.templateStart, script.templateEnd);
  view.WriteDownloadText(ReplaceText(addressTemplate, "'+file+'", file));
}

}  // namespace tunelark
