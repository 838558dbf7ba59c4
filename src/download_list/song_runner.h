// What the download list asks of the outside world for a song: its path,
// run on one of the list's threads. The list schedules; a runner does the
// work. The real one runs the song's path (network_song_runner.h); tests put
// in one of their own.
#pragma once

#include <atomic>

#include "song/song_events.h"
#include "song/song_request.h"
#include "song/song_result.h"

namespace tunelark {

// Set from another thread when the song is to stop at once (paused,
// removed, or the list is closing).
using CancelFlag = std::atomic<bool>;

class SongRunner {
 public:
  virtual ~SongRunner() = default;
  // The song's path for `request`, telling `events` as it goes, to its end;
  // a song stopped through events.Cancelled() ends as Cancelled.
  virtual SongResult Run(const SongRequest& request, SongEvents& events) = 0;
};

}  // namespace tunelark
