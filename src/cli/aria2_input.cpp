/*
 * Builds one aria2c input entry from a resolved record. The entry holds the wire-escaped audio
 * address and a referer line with the escaped play-page address, plus an out line when
 * SongFileName gives a name.
 */
#include "cli/aria2_input.h"

#include "cli/song_record.h"
#include "audio/kind/audio_kind.h"
#include "song/song_file_name.h"
#include "text/code_page.h"
#include "net/wire_address.h"

namespace tunelark {

std::string FormatAria2Entry(const SongRecord& record, std::string_view outputTemplate) {
  // A failed record gives an empty string, which adds no lines.
  if (!record.Ok()) return {};
  const Resolution& resolution = record.Resolved();
  std::string entry = EscapeUnsendableBytes(resolution.audioAddress) + "\n  referer=" +
                      EscapeUnsendableBytes(resolution.address) + '\n';
  const std::string name = SongFileName(DisplayUtf8(resolution.title), resolution.audioAddress,
                                        resolution.site.Key(), outputTemplate,
                                        ExtensionBeforeDownload(resolution.audioAddress));
  if (!name.empty()) entry += "  out=" + name + '\n';
  return entry;
}

}  // namespace tunelark
