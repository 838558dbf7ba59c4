#include "cli/song_file_name.h"

#include "cli/output_template.h"
#include "cli/resolve_record.h"
#include "download/safe_file_name.h"
#include "resolver/site_table.h"
#include "text/code_page.h"

namespace tunelark {

std::string SongFileName(const ResolveRecord& record, std::string_view outputTemplate, std::string_view extension) {
  TemplateFields fields;
  fields.title = SongFileTitle(DisplayUtf8(record.title), record.download);
  fields.ext = extension;
  if (record.siteRow >= 0 && static_cast<std::size_t>(record.siteRow) < SiteTable.size()) {
    fields.site = SiteTable[static_cast<std::size_t>(record.siteRow)].key;
  }
  fields.id = SafeFileName(WithoutExtension(LastPathSegment(record.download)));
  return ExpandOutputTemplate(outputTemplate, fields);
}

}  // namespace tunelark
