/*
 * Runs each song through RunSong with the once-notice flag, and clears the flag for good after a
 * resolution reports that notice.
 */
#include "download_list/network_song_runner.h"

#include "song/song_path.h"

namespace tunelark {

SongResult NetworkSongRunner::Run(const SongRequest& request, SongEvents& events) {
  SongRequest asked = request;
  asked.onceNoticeDue = onceNoticeDue_;
  SongResult result = RunSong(asked, events);
  if (result.resolution && result.resolution->onceNotice) onceNoticeDue_ = false;
  return result;
}

}  // namespace tunelark
