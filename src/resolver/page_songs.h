// The songs of a page of many songs (an album, a ranking, a list), for the
// command line's --all-songs and the list window: the finder's reading of
// the page, or on a known site's page its links to the same site, each
// resolved by the site's recipe.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "resolver/song_site.h"

namespace tunelark {

// The most links of a site's page tried for a song: a page of lists links
// its navigation, its ads and its friends as well.
inline constexpr std::size_t kMostSiteLinksTried = 300;

struct PageSongsRequest {
  std::string address;
  SongSite site = SongSite::Finder();
  std::size_t jobs = 4;  // links resolved at once
  // Asked before each link is resolved and at a recipe's pauses, from the
  // threads that resolve links too: true ends the run there, as one that
  // found what it found so far. A fetch under way runs to its end.
  std::function<bool()> cancelled = nullptr;
};

struct FoundSong {
  std::string playPage;      // the song's own page, or the page of many songs
  std::string title;         // UTF-8, as the page or the recipe gives it
  std::string audioAddress;  // absolute http or https
};

struct PageSongs {
  std::vector<FoundSong> songs;  // in page order, each audio address once
  // Why there are none, for a user; empty when there are some.
  std::string failure;
};

// Runs to its end on the calling thread and `jobs - 1` more; a link that
// gives no song is dropped without a word.
PageSongs FindPageSongs(const PageSongsRequest& request);

// The songs of the address when it is a page of many songs, for a window
// that offers them: at least two, and, on a known site, only where the
// site's recipe finds no song of the page's own (a song's page links its
// neighbours too). Nothing otherwise: the address is added as one song.
std::optional<PageSongs> SongsIfMany(const PageSongsRequest& request);

}  // namespace tunelark
