// djrrr: the play page names a playlist file of the site, and the playlist
// names the audio file.
#include <optional>

#include "net/fetch.h"
#include "resolver/joined_text.h"
#include "resolver/recipe_steps.h"
#include "text/cut_text.h"
#include "text/replace_text.h"

namespace tunelark {
namespace {

constexpr std::string_view kHost = "www.djrrr.com";
constexpr std::string_view kRoot = "/";
// The playlist path from the page is appended to it as it is.
constexpr std::string_view kPlaylistBase = JoinedText<kHttpScheme, kHost, kRoot>::value;

// The playlist repeats this placeholder line before each entry; the song is
// the entry after the second one.
constexpr std::string_view kPlaylistEntryMark = "<copyright>cd_webname - cd_weburl</copyright>";

// The playlist path: the value of the page's first <param> tag, without its
// quotes and the tag's closing ">". Whatever follows the tag up to the next
// <param> stays in it.
std::optional<std::string> PlaylistPath(std::string_view page) {
  const std::optional<std::string> tag = PieceStep(page, "<param name=", 2);
  if (!tag) {
    return std::nullopt;
  }
  const std::optional<std::string> value = PieceStep(*tag, "value=", 2);
  if (!value) {
    return std::nullopt;
  }
  return ReplaceText(ReplaceText(*value, "\""), ">");
}

// The href of the first <ref> in the song's entry, without quotes.
std::optional<std::string> AudioAddress(std::string_view playlist) {
  const std::optional<std::string> entry = PieceStep(playlist, kPlaylistEntryMark, 3);
  if (!entry) {
    return std::nullopt;
  }
  const std::optional<std::string> element = PieceStep(*entry, " />", 1);
  if (!element) {
    return std::nullopt;
  }
  const std::optional<std::string> href = PieceStep(*element, "<ref href=", 2);
  if (!href) {
    return std::nullopt;
  }
  return ReplaceText(*href, "\"");
}

// A page or playlist without the markup the cuts rely on gives an empty
// Download; no playlist is requested for a path that was never found.
RecipeResult Resolve(ResolverView& view, const SiteRow& site) {
  const std::string page = PageStep(view);
  TitleStep(view, page, site);
  PauseStep(view);
  if (!CheckStep(view, page, site)) return RecipeResult::Stopped;
  std::optional<std::string> address;
  if (const std::optional<std::string> path = PlaylistPath(page)) {
    address = AudioAddress(FetchText(ConcatText(kPlaylistBase, *path)));
  }
  view.WriteDownloadText(address.value_or(std::string()));
  return RecipeResult::Completed;
}

}  // namespace

constinit const SiteRow kDjrrrSite{
    .key = "djrrr",
    .label = "djrrr",
    .checkToken = "djrrr",
    .titleStart = kHtmlTitleStart,
    .titleEnd = kHtmlTitleEnd,
    .recipe = Resolve,
};

}  // namespace tunelark
