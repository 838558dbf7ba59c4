/*
 * Takes text added to the list and makes a page check when the text holds one address of a known
 * site or of the finder. It also builds the heading of the choice window and turns the songs
 * ticked there into resolved songs for the list.
 */
#include "download_list/page_of_songs.h"

#include <variant>

#include "net/addresses_in_text.h"
#include "resolver/site_of_address.h"

namespace tunelark {

std::optional<PageSongsRequest> PageCheckOfAddedText(std::string_view text) {
  PastedAddresses pasted = AddressesInText(text);
  // Any count but one, zero included, gives no check.
  if (pasted.addresses.size() != 1) return std::nullopt;
  auto site = SiteForAddress(pasted.addresses.front());
  if (!std::holds_alternative<SongSite>(site)) return std::nullopt;
  return PageSongsRequest{std::move(pasted.addresses.front()), std::get<SongSite>(std::move(site)), kPageLinksAtOnce};
}

std::string ManySongsHeading(std::size_t count) { return "本页有 " + std::to_string(count) + " 首歌曲"; }

std::vector<ResolvedSong> TickedSongs(const std::vector<FoundSong>& songs, const std::vector<bool>& ticked,
                                      SongSite site) {
  std::vector<ResolvedSong> chosen;
  // The loop stops at the shorter of the two vectors, so a song past the end of `ticked` counts as
  // unticked.
  for (std::size_t i = 0; i < songs.size() && i < ticked.size(); ++i) {
    if (!ticked[i]) continue;
    ResolvedSong song;
    song.playPage = site.IsFinder() ? songs[i].audioAddress : songs[i].playPage;
    song.finder = site.IsFinder();
    if (!song.finder) song.siteRow = site.Row();
    song.title = songs[i].title;
    song.audioAddress = songs[i].audioAddress;
    chosen.push_back(std::move(song));
  }
  return chosen;
}

}  // namespace tunelark
