/*
 * Turns a SongRecord's resolution into standard-error text and can strip its one-time notice.
 * Notes point at notices by index, so DropOnceNotice renumbers them. FormatRunNotes walks the
 * notes in run order and then appends the song's warnings. FormatSongNotice turns the song's
 * outcome into one line. Every function here dereferences song.resolution, which must be present.
 */
#include "cli/song_record.h"

#include <cstddef>
#include <string>

#include "cli/output_format.h"
#include "text/utf8_path.h"
#include "text/reasons.h"

namespace tunelark {

void DropOnceNotice(SongRecord& record) {
  // Dereferenced without a check: a record must carry a resolution.
  Resolution& resolution = *record.song.resolution;
  if (!resolution.onceNotice) return;
  const std::size_t dropped = *resolution.onceNotice;
  resolution.notices.erase(resolution.notices.begin() + static_cast<std::ptrdiff_t>(dropped));
  // Only Notice notes refer to a notice, so trace and message notes stay whatever their index
  // field holds.
  std::erase_if(resolution.notes, [&](const ResolveNote& note) {
    return note.kind == ResolveNote::Kind::Notice && note.notice == dropped;
  });
  for (ResolveNote& note : resolution.notes) {
    // With notice 0 dropped, Notice notes naming 1 and 2 become 0 and 1.
    if (note.kind == ResolveNote::Kind::Notice && note.notice > dropped) --note.notice;
  }
  resolution.onceNotice.reset();
}

std::string FormatRunNotes(const SongRecord& record) {
  const Resolution& resolution = record.Resolved();
  const std::string key(resolution.site.Key());
  std::string lines;
  for (const ResolveNote& note : resolution.notes) {
    switch (note.kind) {
      case ResolveNote::Kind::Notice:
        // A notice that came with a line shows that line under the site key before the notice's
        // own text.
        if (!note.line.empty()) lines += key + ": " + DisplayLine(note.line) + '\n';
        lines += FormatNoticeMessage(resolution.notices[note.notice].text);
        break;
      case ResolveNote::Kind::Trace: lines += key + ": " + DisplayLine(note.line) + '\n'; break;
      case ResolveNote::Kind::Message: lines += "tunelark-cli: " + DisplayLine(note.line) + '\n'; break;
    }
  }
  for (const std::string& warning : record.song.warnings) lines += "tunelark-cli: " + DisplayLine(warning) + '\n';
  return lines;
}

std::string FormatSongNotice(const SongRecord& record) {
  // Without -d, or without audio, there is no file to speak of, so no line.
  if (!record.TellsFile()) return {};
  const SongResult& song = record.song;
  const std::string path = DisplayLine(PathUtf8(song.file));
  switch (song.outcome) {
    case SongOutcome::Resolved:
    case SongOutcome::Saved:
    case SongOutcome::Cancelled: return {};
    case SongOutcome::Kept: return "tunelark-cli: " + path + " is already there; kept (--force-overwrites replaces it)\n";
    case SongOutcome::Archived:
      return "tunelark-cli: " + DisplayLine(song.audioAddress) + " is in the download archive; skipped\n";
    case SongOutcome::Unfinished:
      return "tunelark-cli: cannot finish " + path + ": " + DisplayLine(song.reason) + "; the download is kept as it came\n";
    case SongOutcome::Failed: break;
  }
  // Only Failed reaches here, after leaving the switch.
  return "tunelark-cli: " + DisplayLine(ReasonText(reasons::kCannotDownload, {song.audioAddress, song.reason})) + '\n';
}

}  // namespace tunelark
