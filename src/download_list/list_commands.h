// What the list window's start and pause do to the selected songs, the same
// in every window.
#pragma once

#include <vector>

#include "download_list/download_list.h"

namespace tunelark {

// Start queues paused and failed songs; a finished one is fetched anew.
void StartSongs(DownloadList& list, const std::vector<SongId>& ids);

// Songs under way pause, the others are queued; a finished song stays as
// it is, since toggling is for songs under way.
void StartOrPauseSongs(DownloadList& list, const std::vector<SongId>& ids);

}  // namespace tunelark
