// What a song's path is asked: where the song comes from, where its file
// goes, and what becomes of it once it is there.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "download/download_limits.h"
#include "audio/audio_request.h"
#include "resolver/song_site.h"
#include "song/output_template.h"

namespace tunelark {

class DownloadArchive;

// A song whose resolve is behind it: the main window's, or one of the list
// going on after a break.
struct ResolvedSongAddress {
  std::string title;  // UTF-8
  std::string audioAddress;
};

struct SongRequest {
  std::string playPage;  // resolved, and sent as the download's Referer
  SongSite site = SongSite::Finder();
  // The resolve, unless `resolved` makes it unneeded.
  std::optional<ResolvedSongAddress> resolved;
  bool genericFallback = false;  // a recipe's page without audio goes to the finder
  bool trace = false;            // the resolve's steps noted for a trace
  bool onceNoticeDue = true;     // the MixDJ row's one-time notice may be shown

  // Without it the path ends once the audio address is known.
  bool download = true;
  std::filesystem::path folder;
  // The file's name as the user chose it (the save dialog's); empty: from
  // `nameTemplate`. A song to be converted is downloaded under the chosen
  // name with the downloaded kind's extension, so that no file carries the
  // extension of a format it is not yet in.
  std::string chosenName;
  std::string nameTemplate{kDefaultOutputTemplate};
  bool resume = true;      // continue an unfinished FILE.part
  bool overwrite = false;  // replace a file of the same name
  int retries = kDefaultDownloadRetries;
  // A complete download of an earlier run that is still to be converted:
  // the path goes on from it, unless it has gone since.
  std::filesystem::path downloaded;

  AudioRequest finish;   // converted, measured, tagged with ReplayGain
  bool embedTitle = false;  // the title written into the file's tags
  // Songs downloaded before are skipped, and each song saved is added;
  // nullptr keeps no history.
  DownloadArchive* archive = nullptr;
  // Fetched although the archive lists it (the list's "download again").
  bool fetchArchived = false;
};

}  // namespace tunelark
