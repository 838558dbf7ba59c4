/*
 * Fills the template's fields from a song's title, audio address, site key and extension, then
 * expands them into one file name.
 */
#include "song/song_file_name.h"

#include "song/output_template.h"
#include "audio/kind/address_segment.h"
#include "download/safe_file_name.h"

namespace tunelark {

std::string SongFileName(std::string_view utf8Title, std::string_view audioAddress, std::string_view siteKey,
                         std::string_view outputTemplate, std::string_view extension) {
  TemplateFields fields;
  fields.title = SongFileTitle(utf8Title, audioAddress);
  fields.ext = extension;
  fields.site = siteKey;
  // The id is the address's last path segment without its extension, passed through SafeFileName
  // on its own.
  fields.id = SafeFileName(WithoutExtension(LastPathSegment(audioAddress)));
  return ExpandOutputTemplate(outputTemplate, fields);
}

}  // namespace tunelark
