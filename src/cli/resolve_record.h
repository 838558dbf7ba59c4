// What one address gave: the facts the output formats are made from.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/console_view.h"
#include "finish/song_finish.h"
#include "download_list/found_audio_address.h"

namespace tunelark {

// What --download made of a record's audio address.
struct SongFile {
  enum class Outcome {
    Saved,
    Kept,      // a file of that name was there and stays
    Archived,  // the download archive lists the song
    Failed,
    Unfinished,  // downloaded and kept as it came, but not converted or tagged
  };
  Outcome outcome = Outcome::Failed;
  std::string path;    // UTF-8; the file written or kept, empty when no name was reached
  std::string reason;  // why it failed
  std::optional<AudioFacts> audio;  // of a finished song
};

struct ResolveRecord {
  std::string address;  // as given
  int siteRow = -1;
  std::string title;     // program bytes, as the recipe wrote them
  std::string download;  // likewise
  std::vector<ShownNotice> notices;
  std::vector<ErrorStreamEntry> errorStream;  // notices and lines, in order
  // The notice that is due once per process, when this run showed it: the
  // printer keeps it only on the first record in address order.
  std::optional<std::size_t> onceNotice;
  // Set where the generic finder ran: the name of the signal that gave the
  // audio address, or empty when none did.
  std::optional<std::string> signal;
  bool ok = false;       // FoundAudioAddress(download)
  std::optional<SongFile> file;  // with --download, for a record with audio
};

// What the view holds after the run. `spentOnceNotice`: the run used up the
// one-time notice, which is then the last notice it showed (the recipe shows
// it as its last step).
ResolveRecord RecordOf(std::string address, int siteRow, const ConsoleView& view, bool spentOnceNotice);

// The record without its one-time notice, which an earlier record showed.
void DropOnceNotice(ResolveRecord& record);

}  // namespace tunelark
