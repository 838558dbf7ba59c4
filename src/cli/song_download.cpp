#include "cli/song_download.h"

#include <system_error>

#include "cli/arriving_conversion.h"
#include "cli/output_format.h"
#include "cli/song_file_name.h"
#include "finish/song_finish.h"
#include "cli/title_tag.h"
#include "download/audio_kind.h"
#include "download/download.h"
#include "download/part_file.h"
#include "text/utf8_path.h"
#include "cli/site_detection.h"
#include "text/code_page.h"

namespace tunelark {
namespace {

SongFile::Outcome OutcomeOf(DownloadOutcome outcome) {
  switch (outcome) {
    case DownloadOutcome::Saved: return SongFile::Outcome::Saved;
    case DownloadOutcome::Skipped: return SongFile::Outcome::Kept;
    case DownloadOutcome::Failed:
    case DownloadOutcome::Cancelled: break;
  }
  return SongFile::Outcome::Failed;
}

// What finishing found out while the download's file was still unfinished.
struct EarlyFinish {
  std::optional<std::string> notPlayable;  // the song does not play; the file keeps its name
  std::optional<FinishStep> convert;       // the song is to be converted once it has its name
  std::string extension;                   // the download's kind
  std::optional<AudioFacts> facts;         // finished in place
  std::optional<ArrivingConversion::Converted> arrived;  // converted while it arrived
};

// Called with the complete unfinished file: a song that keeps its audio is
// measured and tagged here, before it takes its name, so that a file under
// its final name is never half-tagged. A song to be converted waits for its
// name, which it keeps should the conversion fail.
std::optional<std::string> FinishUnfinished(const std::filesystem::path& part, std::string_view extension,
                                            const FinishSettings& settings, const std::string& title,
                                            bool embedMetadata, EarlyFinish& early, ArrivingConversion* arriving) {
  early.extension = extension;
  if (arriving != nullptr) early.arrived = arriving->Complete(FileSize(part).value_or(0));
  if (settings.Any()) {
    FinishStep step = InspectSong(part, extension, settings);
    if (step.outcome == FinishStep::Outcome::Done && step.inPlace) step = FinishSong(part, extension, settings, {});
    switch (step.outcome) {
      case FinishStep::Outcome::NotAudio:
        early.notPlayable = NotPlayable(step.reason);
        return std::nullopt;
      case FinishStep::Outcome::Failed: return step.reason;
      case FinishStep::Outcome::Done: break;
    }
    if (!step.inPlace) {
      early.convert = std::move(step);
      return std::nullopt;
    }
    early.facts = step.facts;
  }
  if (embedMetadata && !title.empty()) return WriteTitleTag(part, extension, title);
  return std::nullopt;
}

// Converts the downloaded song into a file of its own beside it, complete
// before it takes its name; the download goes only then, unless kept.
SongFile Convert(const std::filesystem::path& original, const EarlyFinish& early, const ResolveRecord& record,
                 const DownloadOptions& options, const std::string& title) {
  const FinishStep& plan = *early.convert;
  const std::string originalName = PathUtf8(original);
  const std::filesystem::path target =
      original.parent_path() / Utf8Path(SongFileName(record, options.outputTemplate, plan.extension));
  std::error_code error;
  if (!options.overwrite && target != original && std::filesystem::exists(target, error)) {
    return SongFile{SongFile::Outcome::Kept, PathUtf8(target), {}, {}};
  }
  std::filesystem::path converting = ConvertingName(target);
  const auto unfinished = [&](std::string reason) {
    std::filesystem::remove(converting, error);
    return SongFile{SongFile::Outcome::Unfinished, originalName, std::move(reason), {}};
  };
  FinishStep step;
  if (early.arrived && early.arrived->step.extension == plan.extension) {
    // Converted while it arrived: only the name is left to change.
    converting = early.arrived->file;
    step = early.arrived->step;
  } else {
    step = FinishSong(original, early.extension, options.finish, converting);
  }
  switch (step.outcome) {
    case FinishStep::Outcome::NotAudio: return unfinished(NotPlayable(step.reason));
    case FinishStep::Outcome::Failed: return unfinished("cannot convert it: " + step.reason);
    case FinishStep::Outcome::Done: break;
  }
  if (options.embedMetadata && !title.empty()) {
    if (auto failure = WriteTitleTag(converting, plan.extension, title)) return unfinished(*failure);
  }
  if (auto failure = CommitFile(converting, target)) return unfinished(*failure);
  if (!options.finish.keepOriginal && target != original) std::filesystem::remove(original, error);
  return SongFile{SongFile::Outcome::Saved, PathUtf8(target), {}, step.facts};
}

}  // namespace

void DownloadSong(ResolveRecord& record, const DownloadOptions& options, DownloadArchive* archive,
                  ProgressLine& progress) {
  if (!record.ok) return;
  const std::string_view site = SiteKeyOf(record.siteRow);
  const std::filesystem::path folder = Utf8Path(options.folder);
  if (archive != nullptr && archive->Contains(site, record.download)) {
    const std::string name = SongFileName(record, options.outputTemplate, ExtensionBeforeDownload(record.download));
    record.file = SongFile{SongFile::Outcome::Archived, PathUtf8(folder / Utf8Path(name)), {}, {}};
    return;
  }

  const std::string title = DisplayUtf8(record.title);
  DownloadJob job;
  job.address = record.download;
  job.referer = record.address;
  job.folder = folder;
  job.fileName = [&](std::string_view extension) { return SongFileName(record, options.outputTemplate, extension); };
  job.resume = options.resume;
  job.overwrite = options.overwrite;
  job.retries = options.retries;
  job.progress = [&](const DownloadProgress& update) { progress.Update(update); };
  EarlyFinish early;
  // Converting as the bytes arrive; whatever it wrote goes with it unless
  // the song takes it as its converted file.
  std::optional<ArrivingConversion> arriving;
  if (ArrivingConversion::Worthwhile(options.finish)) {
    arriving.emplace(options.finish);
    job.written = [&](const std::filesystem::path& part, std::string_view extension, std::uint64_t bytes, bool anew) {
      arriving->Written(part, extension, bytes, anew);
    };
  }
  if ((options.embedMetadata && !title.empty()) || options.finish.Any()) {
    job.finishing = [&](const std::filesystem::path& file, std::string_view extension) {
      return FinishUnfinished(file, extension, options.finish, title, options.embedMetadata, early,
                              arriving ? &*arriving : nullptr);
    };
  }
  const DownloadResult result = Download(job);
  if (!result.file.empty()) progress.End(PathUtf8(result.file.filename()));

  record.file = SongFile{OutcomeOf(result.outcome), result.file.empty() ? std::string() : PathUtf8(result.file),
                         result.reason, early.facts};
  if (result.outcome == DownloadOutcome::Saved) {
    if (early.notPlayable) {
      record.file = SongFile{SongFile::Outcome::Unfinished, PathUtf8(result.file), *early.notPlayable, {}};
    } else if (early.convert) {
      record.file = Convert(result.file, early, record, options, title);
    }
  }
  if (archive != nullptr && result.outcome != DownloadOutcome::Failed &&
      record.file->outcome != SongFile::Outcome::Unfinished) {
    if (auto failure = archive->Add(site, record.download)) {
      record.errorStream.push_back({std::nullopt, "tunelark-cli: " + *failure + '\n'});
    }
  }
}

std::string DownloadNotice(const ResolveRecord& record) {
  if (!record.file) return {};
  const SongFile& file = *record.file;
  switch (file.outcome) {
    case SongFile::Outcome::Saved: return {};
    case SongFile::Outcome::Kept:
      return "tunelark-cli: " + DisplayLine(file.path) + " is already there; kept (--force-overwrites replaces it)\n";
    case SongFile::Outcome::Archived:
      return "tunelark-cli: " + DisplayLine(record.download) + " is in the download archive; skipped\n";
    case SongFile::Outcome::Unfinished:
      return "tunelark-cli: cannot finish " + DisplayLine(file.path) + ": " + DisplayLine(file.reason) +
             "; the download is kept as it came\n";
    case SongFile::Outcome::Failed: break;
  }
  return "tunelark-cli: cannot download " + DisplayLine(record.download) + ": " + DisplayLine(file.reason) + '\n';
}

}  // namespace tunelark
