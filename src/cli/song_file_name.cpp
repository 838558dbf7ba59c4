/*
 * Fills the output template for a ResolveRecord, giving an empty site key when its row is not in
 * the site table.
 */
#include "cli/song_file_name.h"

#include "cli/resolve_record.h"
#include "download_list/song_file_name.h"
#include "resolver/site_table.h"
#include "text/code_page.h"

namespace tunelark {

std::string SongFileName(const ResolveRecord& record, std::string_view outputTemplate, std::string_view extension) {
  std::string_view site;
  // A siteRow of -1 or one past the table's end leaves `site` empty.
  if (record.siteRow >= 0 && static_cast<std::size_t>(record.siteRow) < SiteTable.size()) {
    site = SiteTable[static_cast<std::size_t>(record.siteRow)].key;
  }
  return SongFileName(DisplayUtf8(record.title), record.download, site, outputTemplate, extension);
}

}  // namespace tunelark
