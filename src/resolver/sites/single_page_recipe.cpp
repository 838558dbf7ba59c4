/*
 * Runs the recipe shared by sites whose play page holds the audio address: fetch the page, take
 * the title, pause if the markers ask, check, then cut the value.
 */
#include "resolver/sites/single_page_recipe.h"

#include "resolver/recipe_steps.h"
#include "text/cut_text.h"

namespace tunelark {

RecipeResult ResolveSinglePage(ResolverView& view, const SiteRow& site, const SinglePageMarkers& markers) {
  const std::string page = PageStep(view);
  TitleStep(view, page, site);
  if (markers.pausesBeforeCheck) PauseStep(view);
  // A failed check ends the recipe before anything is written to Download.
  if (!CheckStep(view, page, site)) return RecipeResult::Stopped;
  view.WriteDownloadText(ConcatText(markers.prefix, ExtractStep(page, markers.valueStart, markers.valueEnd)));
  return RecipeResult::Completed;
}

}  // namespace tunelark
