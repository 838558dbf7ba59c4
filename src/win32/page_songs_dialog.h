// "本页有 N 首歌曲": the songs of a page of many songs in a list with a box
// each, all ticked, titles as the page gives them; the list window adds
// those left ticked.
#pragma once

#include <windows.h>

#include <optional>
#include <vector>

#include "resolver/page_songs.h"

namespace tunelark::win32 {

// The dialog's list of songs and its two buttons that tick them all or
// none, as the tests find them.
inline constexpr int kPageSongsListId = 110;
inline constexpr int kTickAllId = 111;
inline constexpr int kTickNoneId = 112;

// Whether each song's box is ticked, in the songs' order; nothing when the
// dialog was cancelled.
std::optional<std::vector<bool>> AskForPageSongs(HWND owner, const std::vector<FoundSong>& songs);

}  // namespace tunelark::win32
