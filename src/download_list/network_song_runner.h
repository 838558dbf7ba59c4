// The songs of the download list resolved by the sites' recipes over page
// fetch and downloaded by the download core: the play page as Referer,
// FILE.part resumed, broken transfers retried, safe names; then finished by
// the finishing module when the list asks for it.
#pragma once

#include <atomic>

#include "download_list/song_runner.h"

namespace tunelark {

class NetworkSongRunner final : public SongRunner {
 public:
  ResolveResult Resolve(const std::string& playPage, int siteRow, const CancelFlag& cancel) override;
  TransferResult Download(const SongDownload& request,
                          const std::function<void(const TransferProgress&)>& progress,
                          const CancelFlag& cancel) override;
  FinishResult Finish(const SongDownload& request, const std::filesystem::path& file,
                      const std::function<void(double)>& progress, const CancelFlag& cancel) override;

 private:
  // The MixDJ row's notice is due once for the runner's life, and belongs
  // to the song whose resolve showed it.
  std::atomic<bool> onceNoticeDue_ = true;
};

}  // namespace tunelark
