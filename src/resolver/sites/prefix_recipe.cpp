/*
 * Runs the recipe shared by the prefix sites: fetch the play page, write its title, stop on a
 * failed check, cut the path from the page, fetch the site's script and cut the media host from
 * it, then write host followed by path into Download.
 */
#include "resolver/sites/prefix_recipe.h"

#include "net/fetch.h"
#include "resolver/recipe_steps.h"
#include "text/cut_text.h"
#include "text/replace_text.h"

namespace tunelark {
namespace {

std::string Cleaned(std::string text, const PrefixMarkers& markers) {
  return markers.dropsDoubleQuotes ? ReplaceText(text, "\"") : text;
}

}  // namespace

RecipeResult ResolvePrefixSite(ResolverView& view, const SiteRow& site, const PrefixMarkers& markers) {
  const std::string page = PageStep(view);
  // Title is written before the check, so a page of the wrong site still sets it.
  TitleStep(view, page, site);
  if (!CheckStep(view, page, site)) return RecipeResult::Stopped;
  const std::string value = Cleaned(ExtractStep(page, markers.valueStart, markers.valueEnd), markers);
  // The script is fetched without a pause, even when the value cut came back empty.
  const std::string script = FetchText(markers.scriptAddress);
  const std::string prefix = Cleaned(ExtractStep(script, markers.prefixStart, markers.prefixEnd), markers);
  view.WriteDownloadText(ConcatText(prefix, value));
  return RecipeResult::Completed;
}

}  // namespace tunelark
