#include "resolver/generic/songs_in_page.h"

#include <algorithm>
#include <set>

#include "resolver/generic/audio_signal.h"
#include "resolver/generic/candidate_cleaning.h"
#include "resolver/generic/generic_finder.h"
#include "resolver/generic/html_scan.h"
#include "resolver/generic/playlist.h"
#include "net/playlist_types.h"

namespace tunelark {
namespace {

// A song as the page names it, where the page names it.
struct PlacedSong {
  std::size_t place = 0;  // as CandidateList::Candidate's
  std::string_view raw;   // as the page wrote it, in the page's markup
  bool audioOnly = false;  // kept only when it ends in an audio extension
};

void AddAll(const CandidateList& candidates, bool audioOnly, std::vector<PlacedSong>& songs) {
  for (const CandidateList::Candidate& candidate : candidates.Kept()) {
    songs.push_back({candidate.place, candidate.raw, audioOnly});
  }
}

// An old player's address is a song when the element is a media player or
// the address ends in an audio extension; one that ends in a playlist's is
// a list of its own, which this page does not spell out.
void AddPlayers(const std::vector<PlayerAddress>& players, std::vector<PlacedSong>& songs) {
  for (const PlayerAddress& player : players) {
    if (HasPlaylistExtension(player.raw)) continue;
    songs.push_back({player.place, player.raw, !player.mediaPlayer});
  }
}

// The songs in the order given, each address once, at its first place: a
// page names a song in its player and again in its download link. Kept
// when `raw` cleans to an http or https address and, where asked, ends in
// an audio extension.
std::vector<PageSong> CleanedOnce(const std::vector<PlacedSong>& placed, std::string_view base) {
  std::vector<PageSong> songs;
  std::set<std::string, std::less<>> seen;
  for (const PlacedSong& song : placed) {
    std::optional<std::string> address = CleanCandidate(song.raw, base);
    if (!address || (song.audioOnly && !HasAudioExtension(*address)) || !seen.insert(*address).second) continue;
    std::string title = FileNameTitle(*address);
    songs.push_back({std::move(*address), std::move(title)});
  }
  return songs;
}

}  // namespace

PageListing SongsInPage(std::string_view pageAddress, std::optional<std::string_view> contentType,
                        std::string_view bytes) {
  PageListing listing;
  const bool m3uExpected = (contentType && IsPlaylistMediaType(*contentType)) || HasPlaylistExtension(pageAddress);
  if (const std::optional<PlaylistKind> kind = PlaylistKindOf(bytes, m3uExpected)) {
    const std::vector<std::string> entries = SongsOf(*kind, bytes);
    std::vector<PlacedSong> placed;
    for (const std::string& entry : entries) placed.push_back({0, entry, false});
    listing.songs = CleanedOnce(placed, pageAddress);
    return listing;
  }
  const PageMarkup markup = ScanHtml(bytes, true);
  std::string base(pageAddress);
  if (markup.baseHref) {
    if (auto resolved = CleanCandidate(*markup.baseHref, pageAddress)) base = std::move(*resolved);
  }
  std::vector<PlacedSong> placed;
  AddAll(markup.jsonLdUrls, false, placed);
  AddAll(markup.audioSources, false, placed);
  AddAll(markup.sourcesInAudio, false, placed);
  AddPlayers(markup.objectParams, placed);
  AddPlayers(markup.embedSources, placed);
  AddAll(markup.flashvarsAddresses, false, placed);
  AddAll(markup.links, true, placed);
  // In the page's order; the songs of one element (a JSON-LD list's tracks,
  // an <embed>'s address and its flashvars) in the order it gives them.
  std::stable_sort(placed.begin(), placed.end(),
                   [](const PlacedSong& a, const PlacedSong& b) { return a.place < b.place; });
  listing.songs = CleanedOnce(placed, base);
  std::set<std::string, std::less<>> seenLinks;
  for (const CandidateList::Candidate& link : markup.links.Kept()) {
    std::optional<std::string> address = CleanCandidate(link.raw, base);
    if (address && seenLinks.insert(*address).second) listing.links.push_back(std::move(*address));
  }
  return listing;
}

}  // namespace tunelark
