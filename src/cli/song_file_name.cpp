#include "cli/song_file_name.h"

#include "cli/resolve_record.h"
#include "cli/site_detection.h"
#include "download_list/song_file_name.h"
#include "text/code_page.h"

namespace tunelark {

std::string SongFileName(const ResolveRecord& record, std::string_view outputTemplate, std::string_view extension) {
  return SongFileName(DisplayUtf8(record.title), record.download, SiteKeyOf(record.siteRow), outputTemplate, extension);
}

}  // namespace tunelark
