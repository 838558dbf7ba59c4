// The songs of the download list down the song's path: resolved by the
// sites' recipes or the generic finder over page fetch, downloaded with
// their FILE.part resumed and broken transfers retried, converted while they
// arrive, named and noted in the archive.
#pragma once

#include <atomic>

#include "download_list/song_runner.h"

namespace tunelark {

class NetworkSongRunner final : public SongRunner {
 public:
  SongResult Run(const SongRequest& request, SongEvents& events) override;

 private:
  // The MixDJ row's notice is due once for the runner's life, and belongs
  // to the song whose resolve showed it.
  std::atomic<bool> onceNoticeDue_ = true;
};

}  // namespace tunelark
