// --download: a resolved song fetched into the target folder under its
// file name, with the archive, the progress line and the title tag.
#pragma once

#include "cli/cli_options.h"
#include "download_list/download_archive.h"
#include "cli/progress_line.h"
#include "cli/resolve_record.h"

namespace tunelark {

// Downloads the record's audio when the record has some, and notes in
// `record.file` what came of it. `archive` is nullptr without
// --download-archive.
void DownloadSong(ResolveRecord& record, const DownloadOptions& options, DownloadArchive* archive,
                  ProgressLine& progress);

// The line for standard error that tells what came of a download that did
// not save a file; empty for one that did.
std::string DownloadNotice(const ResolveRecord& record);

}  // namespace tunelark
