#include "song/song_path.h"

#include <array>
#include <cctype>
#include <exception>
#include <fstream>
#include <optional>
#include <system_error>
#include <utility>

#include "audio/arriving_conversion.h"
#include "audio/kind/audio_kind.h"
#include "audio/title_tag.h"
#include "platform/durable_file.h"
#include "song/download_archive.h"
#include "song/song_file_name.h"
#include "text/code_page.h"
#include "text/utf8_path.h"
#include "text/reasons.h"

namespace tunelark {
namespace {

// The kind of audio a file from an earlier run holds: the one its first
// bytes show, since a chosen name may carry any extension, else the one its
// name gives. MP4 and M4A open alike; there the name tells them apart.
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

// One song on its way; the request, the events and what is known so far.
class SongRun {
 public:
  SongRun(const SongRequest& request, SongEvents& events) : request_(request), events_(events) {}

  SongResult Run() {
    if (!Resolve()) return std::move(result_);
    if (!request_.download) return End(SongOutcome::Resolved);
    std::error_code error;
    if (!request_.downloaded.empty() && std::filesystem::is_regular_file(request_.downloaded, error)) {
      FinishDownloaded(request_.downloaded, KindOfFile(request_.downloaded));
    } else if (!request_.fetchArchived && request_.archive != nullptr &&
               request_.archive->Contains(SiteKey(), result_.audioAddress)) {
      result_.file = request_.folder / Utf8Path(FileName(ExtensionBeforeDownload(result_.audioAddress), false));
      return End(SongOutcome::Archived);
    } else {
      Download();
    }
    if (result_.outcome == SongOutcome::Saved || result_.outcome == SongOutcome::Kept) Archive();
    return std::move(result_);
  }

  // What is left of a path that an exception of its own cut short.
  SongResult Failed(std::string reason) {
    result_.file.clear();
    result_.audio.reset();
    return End(SongOutcome::Failed, std::move(reason));
  }

 private:
  // False when the path ends with the resolve.
  bool Resolve() {
    if (request_.resolved) {
      result_.title = request_.resolved->title;
      result_.audioAddress = request_.resolved->audioAddress;
      return true;
    }
    events_.Resolving();
    ResolveRequest resolve{.address = request_.playPage,
                           .site = request_.site,
                           .genericFallback = request_.genericFallback,
                           .trace = request_.trace,
                           .onceNoticeDue = request_.onceNoticeDue,
                           .cancelled = [this] { return events_.Cancelled(); }};
    const Resolution& resolution = result_.resolution.emplace(ResolveAddress(resolve));
    events_.Resolved(resolution);
    result_.title = DisplayUtf8(resolution.title);
    if (resolution.cancelled || events_.Cancelled()) {
      End(SongOutcome::Cancelled);
      return false;
    }
    if (!resolution.Found()) {
      End(SongOutcome::Failed, resolution.Failure());
      return false;
    }
    result_.audioAddress = resolution.audioAddress;
    return true;
  }

  std::string_view SiteKey() const { return request_.site.Key(); }

  bool Converts() const { return request_.finish.extract; }

  // The name of the song's file of kind `extension`: the chosen one (with
  // that extension when the song is converted, `converted` or not), else
  // the template's.
  std::string FileName(std::string_view extension, bool converted) const {
    if (request_.chosenName.empty()) {
      return SongFileName(result_.title, result_.audioAddress, SiteKey(), request_.nameTemplate, extension);
    }
    if (!converted && !Converts()) return request_.chosenName;
    std::filesystem::path name = Utf8Path(request_.chosenName);
    name.replace_extension(Utf8Path("." + std::string(extension)));
    return PathUtf8(name);
  }

  void Download() {
    DownloadJob job;
    job.address = result_.audioAddress;
    job.referer = request_.playPage;
    job.folder = request_.folder;
    job.fileName = [this](std::string_view extension) { return FileName(extension, false); };
    job.resume = request_.resume;
    job.overwrite = request_.overwrite;
    job.retries = request_.retries;
    job.progress = [this](const DownloadProgress& progress) { events_.Downloading(progress); };
    job.cancelled = [this] { return events_.Cancelled(); };
    // Converting as the bytes arrive; whatever it wrote goes with it unless
    // the song takes it as its converted file.
    if (ArrivingConversion::Worthwhile(request_.finish)) {
      arriving_.emplace(request_.finish);
      job.written = [this](const std::filesystem::path& part, std::string_view extension, std::uint64_t bytes,
                           bool anew) { arriving_->Written(part, extension, bytes, anew); };
    }
    if ((request_.embedTitle && !result_.title.empty()) || request_.finish.Any()) {
      job.finishing = [this](const std::filesystem::path& part, std::string_view extension) {
        return FinishUnfinished(part, extension);
      };
    }
    const DownloadResult download = tunelark::Download(job);
    if (!download.file.empty()) events_.DownloadEnded(download.file);
    result_.file = download.file;
    switch (download.outcome) {
      case DownloadOutcome::Saved: break;
      case DownloadOutcome::Skipped: End(SongOutcome::Kept); return;
      case DownloadOutcome::Cancelled: End(SongOutcome::Cancelled); return;
      case DownloadOutcome::Failed:
        End(events_.Cancelled() ? SongOutcome::Cancelled : SongOutcome::Failed, download.reason);
        return;
    }
    if (notPlayable_) {
      End(SongOutcome::Unfinished, *notPlayable_);
    } else if (conversion_) {
      Convert(download.file);
    } else {
      End(SongOutcome::Saved);
    }
  }

  // Called with the complete unfinished file: a song that keeps its audio is
  // measured and tagged here, before it takes its name, so that a file
  // under its final name is never half-tagged. A song to be converted waits
  // for its name, which it keeps should the conversion fail.
  std::optional<std::string> FinishUnfinished(const std::filesystem::path& part, std::string_view extension) {
    extension_ = extension;
    if (arriving_) events_.Finishing(0);
    if (arriving_) arrived_ = arriving_->Complete(FileSize(part).value_or(0));
    if (request_.finish.Any()) {
      AudioOutcome step = InspectSong(part, extension, request_.finish);
      if (step.outcome == AudioOutcome::Status::Done && step.inPlace) {
        step = FinishSong(part, extension, request_.finish, {}, Progress());
      }
      switch (step.outcome) {
        case AudioOutcome::Status::NotAudio:
          notPlayable_ = NotPlayable(step.reason);
          return std::nullopt;
        case AudioOutcome::Status::Failed: return step.reason;
        case AudioOutcome::Status::Done: break;
      }
      if (!step.inPlace) {
        conversion_ = std::move(step);
        return std::nullopt;
      }
      result_.audio = step.facts;
    }
    if (request_.embedTitle && !result_.title.empty()) return WriteTitleTag(part, extension, result_.title);
    return std::nullopt;
  }

  // A complete download from an earlier run: converted, or finished where it
  // is and given its name.
  void FinishDownloaded(const std::filesystem::path& file, std::string extension) {
    extension_ = std::move(extension);
    result_.file = file;
    events_.Finishing(0);
    const AudioOutcome plan = InspectSong(file, extension_, request_.finish);
    switch (plan.outcome) {
      case AudioOutcome::Status::NotAudio: End(SongOutcome::Unfinished, NotPlayable(plan.reason)); return;
      case AudioOutcome::Status::Failed: End(SongOutcome::Unfinished, plan.reason); return;
      case AudioOutcome::Status::Done: break;
    }
    if (!plan.inPlace) {
      conversion_ = plan;
      Convert(file);
      return;
    }
    const AudioOutcome step = FinishSong(file, extension_, request_.finish, {}, Progress());
    if (events_.Cancelled()) {
      result_.downloaded = file;
      End(SongOutcome::Cancelled);
      return;
    }
    switch (step.outcome) {
      case AudioOutcome::Status::NotAudio: End(SongOutcome::Unfinished, NotPlayable(step.reason)); return;
      case AudioOutcome::Status::Failed: End(SongOutcome::Unfinished, step.reason); return;
      case AudioOutcome::Status::Done: break;
    }
    result_.audio = step.facts;
    if (request_.embedTitle && !result_.title.empty()) {
      if (auto failure = WriteTitleTag(file, extension_, result_.title)) {
        End(SongOutcome::Unfinished, *failure);
        return;
      }
    }
    // Converted, a song takes the format's extension even when its audio was
    // in that format already.
    if (Converts()) {
      const std::filesystem::path target = file.parent_path() / Utf8Path(FileName(plan.extension, true));
      std::error_code error;
      if (target != file) {
        if (!request_.overwrite && std::filesystem::exists(target, error)) {
          result_.file = target;
          End(SongOutcome::Kept);
          return;
        }
        if (auto failure = CommitFile(file, target)) {
          End(SongOutcome::Unfinished, *failure);
          return;
        }
        result_.file = target;
      }
    }
    End(SongOutcome::Saved);
  }

  // Converts the downloaded song into a file of its own beside it, complete
  // before it takes its name; the download goes only then, unless kept.
  void Convert(const std::filesystem::path& original) {
    const AudioOutcome& plan = *conversion_;
    events_.Downloaded(original);
    const std::filesystem::path target = original.parent_path() / Utf8Path(FileName(plan.extension, true));
    std::error_code error;
    if (!request_.overwrite && target != original && std::filesystem::exists(target, error)) {
      result_.file = target;
      End(SongOutcome::Kept);
      return;
    }
    std::filesystem::path converting = ConvertingName(target);
    const auto unfinished = [&](std::string reason) {
      std::filesystem::remove(converting, error);
      result_.file = original;
      result_.downloaded = original;
      End(events_.Cancelled() ? SongOutcome::Cancelled : SongOutcome::Unfinished, std::move(reason));
    };
    AudioOutcome step;
    if (arrived_ && arrived_->step.extension == plan.extension) {
      // Converted while it arrived: only the name is left to change.
      converting = arrived_->file;
      step = arrived_->step;
    } else {
      events_.Finishing(0);
      step = FinishSong(original, extension_, request_.finish, converting, Progress());
    }
    if (events_.Cancelled()) return unfinished({});
    switch (step.outcome) {
      case AudioOutcome::Status::NotAudio: return unfinished(NotPlayable(step.reason));
      case AudioOutcome::Status::Failed: return unfinished(ReasonText(reasons::kCannotConvert, {step.reason}));
      case AudioOutcome::Status::Done: break;
    }
    if (request_.embedTitle && !result_.title.empty()) {
      if (auto failure = WriteTitleTag(converting, plan.extension, result_.title)) return unfinished(*failure);
    }
    if (auto failure = CommitFile(converting, target)) return unfinished(*failure);
    if (!request_.finish.keepOriginal && target != original) std::filesystem::remove(original, error);
    result_.file = target;
    result_.audio = step.facts;
    End(SongOutcome::Saved);
  }

  AudioProgress Progress() {
    return [this](double share) {
      events_.Finishing(share);
      return !events_.Cancelled();
    };
  }

  void Archive() {
    if (request_.archive == nullptr) return;
    if (auto failure = request_.archive->Add(SiteKey(), result_.audioAddress)) result_.warnings.push_back(*failure);
  }

  SongResult End(SongOutcome outcome, std::string reason = {}) {
    result_.outcome = outcome;
    result_.reason = std::move(reason);
    return result_;
  }

  const SongRequest& request_;
  SongEvents& events_;
  SongResult result_;
  std::string extension_;  // the download's kind
  std::optional<ArrivingConversion> arriving_;
  std::optional<ArrivingConversion::Converted> arrived_;  // converted while it arrived
  std::optional<std::string> notPlayable_;  // the song does not play; the file keeps its name
  std::optional<AudioOutcome> conversion_;    // the song is to be converted once it has its name
};

}  // namespace

SongResult RunSong(const SongRequest& request, SongEvents& events) {
  SongRun run(request, events);
  try {
    return run.Run();
  } catch (const std::exception& error) {
    return run.Failed(error.what());
  }
}

}  // namespace tunelark
