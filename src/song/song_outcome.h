// How a song's path ended, the same for every front end: the command line
// prints it, the download list shows it as the song's state.
#pragma once

namespace tunelark {

enum class SongOutcome {
  Resolved,    // resolved, as asked, and nothing fetched
  Saved,       // the song's file is complete under its name
  Kept,        // a file of that name was there and stays
  Archived,    // the download archive lists the song: not fetched again
  Unfinished,  // downloaded and kept as it came, but not converted or tagged as asked
  Failed,      // nothing usable came of it
  Cancelled,   // stopped; an unfinished download keeps its FILE.part
};

}  // namespace tunelark
