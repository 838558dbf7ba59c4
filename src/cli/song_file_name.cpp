#include "cli/song_file_name.h"

#include "cli/output_template.h"
#include "cli/resolve_record.h"
#include "download/safe_file_name.h"
#include "cli/site_detection.h"
#include "text/code_page.h"

namespace tunelark {

std::string SongFileName(const ResolveRecord& record, std::string_view outputTemplate, std::string_view extension) {
  TemplateFields fields;
  fields.title = SongFileTitle(DisplayUtf8(record.title), record.download);
  fields.ext = extension;
  fields.site = SiteKeyOf(record.siteRow);
  fields.id = SafeFileName(WithoutExtension(LastPathSegment(record.download)));
  return ExpandOutputTemplate(outputTemplate, fields);
}

}  // namespace tunelark
