#include "resolver/generic/songs_in_page.h"

#include <set>

#include "resolver/generic/audio_signal.h"
#include "resolver/generic/candidate_cleaning.h"
#include "resolver/generic/generic_finder.h"
#include "resolver/generic/html_scan.h"
#include "resolver/generic/playlist.h"
#include "net/playlist_types.h"

namespace tunelark {
namespace {

// The songs gathered, each address once: a page names a song in its player
// and again in its download link.
class SongGathering {
 public:
  explicit SongGathering(std::string_view base) : base_(base) {}

  // `raw` as the page wrote it; kept when it cleans to an http or https
  // address and, with `audioOnly`, ends in an audio extension.
  void Add(std::string_view raw, bool audioOnly) {
    std::optional<std::string> address = CleanCandidate(raw, base_);
    if (!address || (audioOnly && !HasAudioExtension(*address)) || !seen_.insert(*address).second) return;
    std::string title = FileNameTitle(*address);
    songs_.push_back({std::move(*address), std::move(title)});
  }

  std::vector<PageSong> Take() { return std::move(songs_); }

 private:
  std::string base_;
  std::set<std::string, std::less<>> seen_;
  std::vector<PageSong> songs_;
};

// An old player's address is a song when the element is a media player or
// the address ends in an audio extension; one that ends in a playlist's is
// a list of its own, which this page does not spell out.
void AddPlayers(const std::vector<PlayerAddress>& players, SongGathering& songs) {
  for (const PlayerAddress& player : players) {
    if (HasPlaylistExtension(player.raw)) continue;
    songs.Add(player.raw, !player.mediaPlayer);
  }
}

}  // namespace

PageListing SongsInPage(std::string_view pageAddress, std::optional<std::string_view> contentType,
                        std::string_view bytes) {
  PageListing listing;
  const bool m3uExpected = (contentType && IsPlaylistMediaType(*contentType)) || HasPlaylistExtension(pageAddress);
  if (const std::optional<PlaylistKind> kind = PlaylistKindOf(bytes, m3uExpected)) {
    SongGathering songs(pageAddress);
    for (const std::string& entry : SongsOf(*kind, bytes)) songs.Add(entry, false);
    listing.songs = songs.Take();
    return listing;
  }
  const PageMarkup markup = ScanHtml(bytes, true);
  std::string base(pageAddress);
  if (markup.baseHref) {
    if (auto resolved = CleanCandidate(*markup.baseHref, pageAddress)) base = std::move(*resolved);
  }
  SongGathering songs(base);
  for (const std::string& url : markup.jsonLdUrls) songs.Add(url, false);
  for (const std::string& source : markup.audioSources) songs.Add(source, false);
  for (const std::string& source : markup.sourcesInAudio) songs.Add(source, false);
  AddPlayers(markup.objectParams, songs);
  AddPlayers(markup.embedSources, songs);
  for (const std::string& address : markup.flashvarsAddresses) songs.Add(address, false);
  std::set<std::string, std::less<>> seenLinks;
  for (const CandidateList::Candidate& link : markup.links.Kept()) {
    songs.Add(link.raw, true);
    std::optional<std::string> address = CleanCandidate(link.raw, base);
    if (address && seenLinks.insert(*address).second) listing.links.push_back(std::move(*address));
  }
  listing.songs = songs.Take();
  return listing;
}

}  // namespace tunelark
