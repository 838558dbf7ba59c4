// A song in the download list: where it comes from, what its resolve found,
// where it goes, and how far it got.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "download_list/song_format.h"

namespace tunelark {

using SongId = std::uint64_t;

enum class SongState {
  Queued,
  Resolving,
  Downloading,
  Converting,  // downloaded, and being finished: converted, measured, tagged
  Paused,
  Done,
  Failed,   // `reason` says why
  Skipped,  // the archive lists it as downloaded before
};

// A notice the site's recipe gave while resolving the song; the list shows
// it on the song's row instead of in a message box.
struct SongNotice {
  std::string text;   // UTF-8
  std::string title;  // UTF-8; empty when the recipe gave none
};

struct Song {
  SongId id = 0;
  std::string playPage;
  std::string siteKey;       // empty for an address of no known site
  std::string title;         // UTF-8; empty until resolved
  std::string audioAddress;  // as the recipe wrote it; empty until resolved
  std::filesystem::path folder;
  // The file's name when it was chosen (the save dialog's), kept whatever
  // kind of audio arrives; empty when the file name template gives it.
  std::string chosenName;
  std::filesystem::path file;  // the target file, once its name is known
  SongState state = SongState::Queued;
  std::string reason;  // UTF-8: why it failed, or what skipped it
  std::uint64_t bytes = 0;               // in the file so far
  std::optional<std::uint64_t> total;    // when the server said
  std::uint64_t bytesPerSecond = 0;      // while downloading
  std::vector<SongNotice> notices;
  // Downloaded again although the archive lists it, replacing the file.
  bool again = false;
  // The format chosen for this song alone (the save dialog's file type);
  // without one, the list's setting applies.
  std::optional<SongFormat> format;
  // `file` holds the whole download, which is still to be finished: a song
  // stopped while converting starts again from it.
  bool downloaded = false;
  double converted = 0;  // share of the finishing done, while converting
};

// Whether the song has more to do before it ends: it waits, or runs.
bool IsActive(SongState state);

// What the site column says of a song: its site's key, or "网页" for a
// page the generic finder resolves.
std::string_view SiteColumnText(const Song& song);

// The state's name in the state file ("queued", "failed", ...) and back.
std::string_view StateName(SongState state);
std::optional<SongState> StateNamed(std::string_view name);

}  // namespace tunelark
