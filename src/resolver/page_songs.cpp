/*
 * Collects the songs of a page of many songs. FindPageSongs fetches the address once. An audio
 * response is itself the only song. Otherwise SongsInPage reads the page: with the finder its
 * songs are taken as they stand, while on a known site its same-host links are resolved by the
 * site's recipe on several threads and delivered in link order. SongsIfMany asks the recipe first
 * and keeps only results of two or more songs.
 */
#include "resolver/page_songs.h"

#include <optional>
#include <set>

#include "resolver/ordered_jobs.h"
#include "net/fetch.h"
#include "resolver/address_resolution.h"
#include "resolver/generic/audio_signal.h"
#include "resolver/generic/generic_finder.h"
#include "resolver/generic/songs_in_page.h"
#include "resolver/site_of_address.h"
#include "text/code_page.h"
#include "text/reasons.h"

namespace tunelark {
namespace {

// The links that may be a song's page on the same site: the same host, not
// the page itself, at most kMostSiteLinksTried.
std::vector<std::string> SiteLinks(const std::vector<std::string>& links, std::string_view page) {
  const std::string host = HostOfAddress(page);
  std::vector<std::string> kept;
  for (const std::string& link : links) {
    // Checked before the test, so the cap counts kept links, not links looked at; later links are
    // passed over.
    if (kept.size() == kMostSiteLinksTried) break;
    if (link != page && HostOfAddress(link) == host) kept.push_back(link);
  }
  return kept;
}

std::vector<FoundSong> ResolvedLinks(const std::vector<std::string>& links, const PageSongsRequest& page) {
  std::vector<FoundSong> songs;
  std::set<std::string, std::less<>> seen;
  // Results come back on this thread in link order, whichever thread resolved them, so `seen` and
  // `songs` need no lock and the first link to give an audio address keeps it.
  RunInOrder<std::optional<FoundSong>>(
      links.size(), page.jobs,
      [&](std::size_t i) -> std::optional<FoundSong> {
        // Once cancelled, each remaining link gives nothing without a fetch, though the run still
        // walks to its end.
        if (page.cancelled && page.cancelled()) return std::nullopt;
        ResolveRequest request;
        request.address = links[i];
        request.site = page.site;
        request.cancelled = page.cancelled;
        // A page of many songs is no place for a site's one-time notice.
        request.onceNoticeDue = false;
        const Resolution resolution = ResolveAddress(request);
        if (!resolution.Found()) return std::nullopt;
        return FoundSong{links[i], DisplayUtf8(resolution.title), resolution.audioAddress};
      },
      [&](std::size_t, std::optional<FoundSong>&& song) {
        if (song && seen.insert(song->audioAddress).second) songs.push_back(std::move(*song));
      });
  return songs;
}

}  // namespace

PageSongs FindPageSongs(const PageSongsRequest& request) {
  PageSongs found;
  const FetchedPage page = FetchPage(request.address, kAudioProbeBytes);
  if (IsAudioResponse(page.contentType, page.body)) {
    // The address is a song itself: a list of one.
    found.songs.push_back({request.address, FileNameTitle(request.address), request.address});
    return found;
  }
  const PageListing listing = SongsInPage(request.address, page.contentType, page.body);
  if (request.site.IsFinder()) {
    for (const PageSong& song : listing.songs) found.songs.push_back({request.address, song.title, song.audioAddress});
  } else {
    found.songs = ResolvedLinks(SiteLinks(listing.links, request.address), request);
  }
  if (found.songs.empty()) found.failure = ReasonText(reasons::kNoSongsInPage, {request.address});
  return found;
}

std::optional<PageSongs> SongsIfMany(const PageSongsRequest& request) {
  if (!request.site.IsFinder()) {
    ResolveRequest resolve;
    resolve.address = request.address;
    resolve.site = request.site;
    resolve.onceNoticeDue = false;
    resolve.cancelled = request.cancelled;
    // A song of the page's own on a known site makes it one song, not a list.
    if (ResolveAddress(resolve).Found()) return std::nullopt;
  }
  if (request.cancelled && request.cancelled()) return std::nullopt;
  PageSongs found = FindPageSongs(request);
  // One song or none is left for the caller to add as a single address.
  if (found.songs.size() < 2) return std::nullopt;
  return found;
}

}  // namespace tunelark
