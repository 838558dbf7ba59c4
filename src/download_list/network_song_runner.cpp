#include "download_list/network_song_runner.h"

#include "download_list/song_file_name.h"
#include "download_list/song_resolver_view.h"
#include "download/audio_kind.h"
#include "download/download.h"
#include "download/part_file.h"
#include "finish/song_finish.h"
#include "net/fetch_run.h"
#include "resolver/generic/generic_finder.h"
#include "resolver/generic/page_fetch_finder.h"
#include "text/utf8_path.h"
#include "resolver/resolve_command.h"

#include <array>
#include <cctype>
#include <fstream>
#include <system_error>

namespace tunelark {
namespace {

// MP3 for players that read nothing else, with the gain in the samples, for
// those that ignore ReplayGain too; the other formats get the tags.
FinishSettings FinishSettingsOf(const SongFinish& finish) {
  FinishSettings settings;
  settings.extract = finish.format != SongFormat::Keep;
  if (settings.extract) settings.format = SongFormatName(finish.format);
  settings.normalize = finish.format == SongFormat::Mp3 && finish.evenLoudness;
  settings.replayGain = finish.evenLoudness && !settings.normalize;
  return settings;
}

// The kind of audio the file holds: the one its first bytes show, since a
// chosen name may carry any extension, else the one its name gives. MP4 and
// M4A open alike; there the name tells them apart.
std::string KindOfFile(const std::filesystem::path& file) {
  std::string named = PathUtf8(file.extension());
  if (!named.empty()) named.erase(0, 1);
  for (char& c : named) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::array<char, 16> head{};
  std::ifstream in(file, std::ios::binary);
  in.read(head.data(), head.size());
  const std::optional<std::string_view> shown =
      ExtensionOfFirstBytes(std::string_view(head.data(), static_cast<std::size_t>(in.gcount())));
  if (!shown || (*shown == "m4a" && named == "mp4")) return named;
  return std::string(*shown);
}

// The finished song's file name, of the extension the finishing gives it.
std::string FinishedName(const SongDownload& request, std::string_view extension) {
  if (request.chosenName.empty()) {
    return SongFileName(request.title, request.audioAddress, request.siteKey, request.nameTemplate, extension);
  }
  std::filesystem::path name = Utf8Path(request.chosenName);
  name.replace_extension(Utf8Path(std::string(".") + std::string(extension)));
  return PathUtf8(name);
}

}  // namespace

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
    if (!request.chosenName.empty() && request.finish.format != SongFormat::Keep) {
      return FinishedName(request, extension);
    }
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

FinishResult NetworkSongRunner::Finish(const SongDownload& request, const std::filesystem::path& file,
                                       const std::function<void(double)>& progress, const CancelFlag& cancel) {
  const std::string kind = KindOfFile(file);
  const FinishSettings settings = FinishSettingsOf(request.finish);
  const auto failed = [](std::string reason) {
    return FinishResult{FinishResult::Outcome::Failed, {}, std::move(reason)};
  };
  const auto told = [&](double share) {
    progress(share);
    return !cancel.load();
  };
  const FinishStep plan = InspectSong(file, kind, settings);
  switch (plan.outcome) {
    case FinishStep::Outcome::NotAudio: return failed(NotPlayable(plan.reason));
    case FinishStep::Outcome::Failed: return failed(plan.reason);
    case FinishStep::Outcome::Done: break;
  }

  // Kept as it came, the file keeps its name; converted, it takes the
  // format's extension, even when its audio was in that format already.
  const std::filesystem::path target = request.finish.format == SongFormat::Keep
                                           ? file
                                           : request.folder / Utf8Path(FinishedName(request, plan.extension));
  std::error_code error;
  if (!request.overwrite && target != file && std::filesystem::exists(target, error)) {
    return {FinishResult::Outcome::Kept, target, {}};
  }
  if (plan.inPlace) {
    const FinishStep step = FinishSong(file, kind, settings, {}, told);
    if (cancel) return {FinishResult::Outcome::Cancelled, {}, {}};
    switch (step.outcome) {
      case FinishStep::Outcome::NotAudio: return failed(NotPlayable(step.reason));
      case FinishStep::Outcome::Failed: return failed(step.reason);
      case FinishStep::Outcome::Done: break;
    }
    if (target != file) {
      if (auto failure = CommitFile(file, target)) return failed(*failure);
    }
    return {FinishResult::Outcome::Done, target, {}};
  }

  const std::filesystem::path converting = ConvertingName(target);
  const FinishStep step = FinishSong(file, kind, settings, converting, told);
  const auto unfinished = [&](FinishResult result) {
    std::filesystem::remove(converting, error);
    return result;
  };
  if (cancel) return unfinished({FinishResult::Outcome::Cancelled, {}, {}});
  switch (step.outcome) {
    case FinishStep::Outcome::NotAudio: return unfinished(failed(NotPlayable(step.reason)));
    case FinishStep::Outcome::Failed: return unfinished(failed("cannot convert it: " + step.reason));
    case FinishStep::Outcome::Done: break;
  }
  if (auto failure = CommitFile(converting, target)) return unfinished(failed(*failure));
  if (target != file) std::filesystem::remove(file, error);
  return {FinishResult::Outcome::Done, target, {}};
}

}  // namespace tunelark
