// A page of many songs offered to the list: the heading of the window's
// choice, and the songs ticked there as the list adds them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "download_list/download_list.h"
#include "resolver/page_songs.h"

namespace tunelark {

// A site's page links read at once while the window asks whether it is a
// page of many songs: as many as the command line's -N 8 that the ranking
// benchmark measures.
inline constexpr std::size_t kPageLinksAtOnce = 8;

// The page worth asking whether it offers many songs, for text added to
// the list: one address, of a known site or for the finder. Several
// addresses, or none, are added as they are.
std::optional<PageSongsRequest> PageCheckOfAddedText(std::string_view text);

// "本页有 N 首歌曲", UTF-8.
std::string ManySongsHeading(std::size_t count);

// The songs whose box is ticked (`ticked` a flag a song, in the same
// order), each as a resolved song of `site`, titles as the page gave them.
// A song of no known site is listed under its audio address as its play
// page: the songs of one page would otherwise share one, and the list holds
// a page once; a run after a break resolves the address to itself.
std::vector<ResolvedSong> TickedSongs(const std::vector<FoundSong>& songs, const std::vector<bool>& ticked,
                                      SongSite site);

}  // namespace tunelark
