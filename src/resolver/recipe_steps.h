// The steps the site recipes are built from. Each recipe runs them in its own
// order; see the recipe files under sites/.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "resolver/resolver_view.h"
#include "resolver/site_table.h"

namespace tunelark {

// The fixed addresses of the recipes are plain http, whatever the scheme of
// the play page.
inline constexpr std::string_view kHttpScheme = "http://";

// Where most sites put the song's name.
inline constexpr std::string_view kHtmlTitleStart = "<title>";
inline constexpr std::string_view kHtmlTitleEnd = "</title>";

// Every pause of a recipe lasts this long; it keeps the window live between
// downloads.
inline constexpr int kRecipePauseMilliseconds = 100;

// Reads the address afresh (it may have been edited during a pause) and
// downloads it: the page text of the run.
std::string PageStep(ResolverView& view);

// Writes what stands between the site's title markers into Title.
void TitleStep(ResolverView& view, std::string_view page, const SiteRow& site);

// True when the page holds the site's check token. Otherwise shows the
// wrong-site notice and gives false: the recipe then returns Stopped.
bool CheckStep(ResolverView& view, std::string_view page, const SiteRow& site);

void PauseStep(ResolverView& view);

// ExtractBetween, reported to the thread's step trace with where each
// marker was found, so that a user can tell which one a site dropped.
std::string ExtractStep(std::string_view text, std::string_view startMarker, std::string_view endMarker);

// Piece `index` (1-based) of `text` split at `delimiter`, or nothing when
// the split gives fewer pieces; reported to the step trace likewise.
std::optional<std::string> PieceStep(std::string_view text, std::string_view delimiter, std::int32_t index);

}  // namespace tunelark
