#include "cli/aria2_input.h"

#include "cli/resolve_record.h"
#include "cli/song_file_name.h"
#include "download/audio_kind.h"
#include "net/wire_address.h"

namespace tunelark {

std::string FormatAria2Entry(const ResolveRecord& record, std::string_view outputTemplate) {
  if (!record.ok) return {};
  std::string entry = EscapeUnsendableBytes(record.download) + "\n  referer=" + EscapeUnsendableBytes(record.address) +
                      '\n';
  const std::string name = SongFileName(record, outputTemplate, ExtensionBeforeDownload(record.download));
  if (!name.empty()) entry += "  out=" + name + '\n';
  return entry;
}

}  // namespace tunelark
