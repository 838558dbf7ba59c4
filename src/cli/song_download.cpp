#include "cli/song_download.h"

#include "cli/output_format.h"
#include "cli/song_file_name.h"
#include "download/audio_kind.h"
#include "cli/title_tag.h"
#include "download/download.h"
#include "text/utf8_path.h"
#include "resolver/site_table.h"
#include "text/code_page.h"

namespace tunelark {
namespace {

std::string_view SiteKeyOf(const ResolveRecord& record) {
  if (record.siteRow < 0 || static_cast<std::size_t>(record.siteRow) >= SiteTable.size()) return {};
  return SiteTable[static_cast<std::size_t>(record.siteRow)].key;
}

SongFile::Outcome OutcomeOf(DownloadOutcome outcome) {
  switch (outcome) {
    case DownloadOutcome::Saved: return SongFile::Outcome::Saved;
    case DownloadOutcome::Skipped: return SongFile::Outcome::Kept;
    case DownloadOutcome::Failed:
    case DownloadOutcome::Cancelled: break;
  }
  return SongFile::Outcome::Failed;
}

}  // namespace

void DownloadSong(ResolveRecord& record, const DownloadOptions& options, DownloadArchive* archive,
                  ProgressLine& progress) {
  if (!record.ok) return;
  const std::string_view site = SiteKeyOf(record);
  const std::filesystem::path folder = Utf8Path(options.folder);
  if (archive != nullptr && archive->Contains(site, record.download)) {
    const std::string name = SongFileName(record, options.outputTemplate, ExtensionBeforeDownload(record.download));
    record.file = SongFile{SongFile::Outcome::Archived, PathUtf8(folder / Utf8Path(name)), {}};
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
  if (options.embedMetadata && !title.empty()) {
    job.finishing = [&](const std::filesystem::path& file, std::string_view extension) {
      return WriteTitleTag(file, extension, title);
    };
  }
  const DownloadResult result = Download(job);
  if (!result.file.empty()) progress.End(PathUtf8(result.file.filename()));

  record.file = SongFile{OutcomeOf(result.outcome), result.file.empty() ? std::string() : PathUtf8(result.file),
                         result.reason};
  if (archive != nullptr && result.outcome != DownloadOutcome::Failed) {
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
    case SongFile::Outcome::Failed: break;
  }
  return "tunelark-cli: cannot download " + DisplayLine(record.download) + ": " + DisplayLine(file.reason) + '\n';
}

}  // namespace tunelark
