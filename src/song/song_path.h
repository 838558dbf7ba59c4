// The one path of a song, for the command line and the download list alike:
// resolved by its site's recipe or the generic finder, downloaded with resume
// and retries, converted while its bytes arrive wherever the format allows,
// given its name, tagged, and noted in the archive; one outcome with its
// reason at the end.
#pragma once

#include "song/song_events.h"
#include "song/song_request.h"
#include "song/song_result.h"

namespace tunelark {

// Runs on the calling thread to its end; an exception of the path's own
// (out of memory, as a rule) ends it as Failed.
SongResult RunSong(const SongRequest& request, SongEvents& events);

}  // namespace tunelark
