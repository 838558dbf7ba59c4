/*
 * Turns the list window's start and start-or-pause on the selected ids into DownloadList calls,
 * sorting the ids by the state Find reports before any call changes them.
 */
#include "download_list/list_commands.h"

#include <optional>

namespace tunelark {

void StartSongs(DownloadList& list, const std::vector<SongId>& ids) {
  std::vector<SongId> again;
  for (SongId id : ids) {
    const std::optional<Song> song = list.Find(id);
    if (song && (song->state == SongState::Done || song->state == SongState::Skipped)) again.push_back(id);
  }
  list.Start(ids);
  list.DownloadAgain(again);
}

void StartOrPauseSongs(DownloadList& list, const std::vector<SongId>& ids) {
  std::vector<SongId> pause;
  std::vector<SongId> start;
  for (SongId id : ids) {
    const std::optional<Song> song = list.Find(id);
    // An id that Find does not know goes into neither vector, so neither Pause nor Start gets it.
    if (song) (IsActive(song->state) ? pause : start).push_back(id);
  }
  list.Pause(pause);
  list.Start(start);
}

}  // namespace tunelark
