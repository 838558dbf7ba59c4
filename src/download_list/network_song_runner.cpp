#include "download_list/network_song_runner.h"

#include "download_list/song_file_name.h"
#include "download_list/song_resolver_view.h"
#include "download/download.h"
#include "net/fetch_run.h"
#include "resolver/generic/generic_finder.h"
#include "resolver/generic/page_fetch_finder.h"
#include "text/utf8_path.h"
#include "resolver/resolve_command.h"

namespace tunelark {

ResolveResult NetworkSongRunner::Resolve(const std::string& playPage, int siteRow, const CancelFlag& cancel) {
  std::string lastFailure;
  FetchRun run;
  run.observer = [&lastFailure](const FetchReport& report) {
    if (report.failure && !report.willRetry) {
      lastFailure = "cannot download " + std::string(report.address) + ": " + *report.failure;
    }
  };
  const ScopedFetchRun fetches(std::move(run));
  if (siteRow < 0) {
    GenericFind find = FetchAndFindAudio(playPage);
    ResolveResult result;
    result.title = std::move(find.title);
    result.audioAddress = std::move(find.audioAddress);
    if (result.audioAddress.empty()) {
      result.reason = lastFailure.empty() ? "no audio address found in " + playPage : std::move(lastFailure);
    }
    return result;
  }
  SongResolverView view(playPage, siteRow, cancel);
  OnceNoticePending = onceNoticeDue_ ? 1 : 0;
  ResolveCommand(view);
  if (OnceNoticePending == 0) onceNoticeDue_ = false;
  ResolveResult result = view.Result();
  if (result.audioAddress.empty()) result.reason = std::move(lastFailure);
  return result;
}

TransferResult NetworkSongRunner::Download(const SongDownload& request,
                                           const std::function<void(const TransferProgress&)>& progress,
                                           const CancelFlag& cancel) {
  DownloadJob job;
  job.address = request.audioAddress;
  job.referer = request.playPage;
  job.folder = request.folder;
  job.fileName = [&request](std::string_view extension) {
    if (!request.chosenName.empty()) return request.chosenName;
    return SongFileName(request.title, request.audioAddress, request.siteKey, request.nameTemplate, extension);
  };
  job.overwrite = request.overwrite;
  job.progress = [&](const DownloadProgress& update) {
    progress({request.folder / Utf8Path(update.fileName), update.bytes, update.total});
  };
  job.cancelled = [&cancel] { return cancel.load(); };
  const DownloadResult result = tunelark::Download(job);
  TransferResult transfer;
  transfer.file = result.file;
  transfer.reason = result.reason;
  switch (result.outcome) {
    case DownloadOutcome::Saved: transfer.outcome = TransferResult::Outcome::Saved; break;
    case DownloadOutcome::Skipped: transfer.outcome = TransferResult::Outcome::Kept; break;
    case DownloadOutcome::Failed: transfer.outcome = TransferResult::Outcome::Failed; break;
    case DownloadOutcome::Cancelled: transfer.outcome = TransferResult::Outcome::Cancelled; break;
  }
  return transfer;
}

}  // namespace tunelark
