/*
 * Runs single steps of a site recipe against a ResolverView: fetching the page, cutting out its
 * title, checking a token, pausing, and cutting or splitting text. When the current fetch run
 * carries a steps callback, CheckStep, ExtractStep and PieceStep each report a line of what they
 * found; without one they do no extra searching.
 */
#include "resolver/recipe_steps.h"

#include <limits>
#include <optional>

#include "net/fetch.h"
#include "net/fetch_run.h"
#include "resolver/notices.h"
#include "text/cut_text.h"
#include "text/find_text.h"
#include "text/split_text.h"
#include "text/text_list.h"

namespace tunelark {

std::string PageStep(ResolverView& view) { return FetchText(view.ReadUrlText()); }

namespace {

// Each traced step asks this first, so its line is built only when someone will read it.
bool Tracing() { return static_cast<bool>(CurrentFetchRun().steps); }

void Trace(const std::string& line) {
  if (Tracing()) CurrentFetchRun().steps(line);
}

std::string Quoted(std::string_view marker) { return '"' + std::string(marker) + '"'; }

// -1 is FindText's answer for a marker it did not find.
std::string Position(std::int32_t at) { return at == -1 ? "not found" : "found at " + std::to_string(at); }

}  // namespace

void TitleStep(ResolverView& view, std::string_view page, const SiteRow& site) {
  view.WriteTitleText(ExtractStep(page, site.titleStart, site.titleEnd));
}

bool CheckStep(ResolverView& view, std::string_view page, const SiteRow& site) {
  const std::int32_t at = FindText(page, site.checkToken);
  if (Tracing()) Trace("check token " + Quoted(site.checkToken) + " " + Position(at));
  if (at != -1) {
    return true;
  }
  // A page without the check token is taken as another site's page; the notice shows before false
  // is returned.
  view.ShowNotice(kWrongSiteNotice, StopIcon, kWrongSiteNoticeTitle);
  return false;
}

void PauseStep(ResolverView& view) { view.PauseWithDispatch(kRecipePauseMilliseconds); }

std::string ExtractStep(std::string_view text, std::string_view startMarker, std::string_view endMarker) {
  std::string value = ExtractBetween(text, startMarker, endMarker);
  if (Tracing()) {
    // Found again here, the way ExtractBetween finds them: the end marker is
    // sought only after the start marker.
    const std::int32_t start = FindText(text, startMarker);
    std::string line = "cut " + Quoted(startMarker) + " " + Position(start);
    if (start != -1) {
      // Summed in 64 bits so a start near the 32-bit limit cannot wrap; past that limit the end is
      // reported as not found.
      const std::int64_t after = std::int64_t{start} + TextLength(startMarker);
      const std::int32_t end = after > std::numeric_limits<std::int32_t>::max()
                                   ? -1
                                   : FindText(text, endMarker, static_cast<std::int32_t>(after));
      line += ", " + Quoted(endMarker) + " " + (end == -1 ? std::string("not found after it") : Position(end));
    }
    Trace(line + ": " + std::to_string(value.size()) + " bytes");
  }
  return value;
}

std::optional<std::string> PieceStep(std::string_view text, std::string_view delimiter, std::int32_t index) {
  const TextList pieces = SplitText(text, delimiter);
  const std::int32_t count = ListCount(pieces);
  if (Tracing()) {
    Trace("split at " + Quoted(delimiter) + ": " + std::to_string(count) + " pieces, piece " + std::to_string(index) +
          (count < index ? " missing" : " taken"));
  }
  // A count below the index gives nothing; an index equal to the count is still handed to
  // ListItem.
  if (count < index) return std::nullopt;
  return ListItem(pieces, index);
}

}  // namespace tunelark
