// What one address gave the command line: the song's path's result, with
// the resolve it ran, as the output formats print it.
#pragma once

#include <cstddef>
#include <optional>

#include "song/song_result.h"

namespace tunelark {

// A song's place among the songs of its page, with --all-songs.
struct PlaceInPage {
  std::size_t index = 0;  // 1-based, among all the page's songs
  std::size_t count = 0;  // how many the page offers
};

struct SongRecord {
  SongResult song;  // its resolution is always there: the command line resolves every address
  bool downloadAsked = false;  // -d
  std::optional<PlaceInPage> place;

  const Resolution& Resolved() const { return *song.resolution; }
  // Whether the resolve gave an audio address.
  bool Ok() const { return Resolved().Found(); }
  // Whether the record tells of a file: -d on an address with audio.
  bool TellsFile() const { return downloadAsked && Ok(); }
};

// The record without its one-time notice, which an earlier record showed.
void DropOnceNotice(SongRecord& record);

// The lines for standard error that come before the record, in the order
// the run had them: trace lines ("KEY: ..."), messages and notices
// ("tunelark-cli: ..."), then what the path warns of.
std::string FormatRunNotes(const SongRecord& record);

// The line that tells what came of a download that did not save a file;
// empty for one that did, and for a record that tells of no file.
std::string FormatSongNotice(const SongRecord& record);

}  // namespace tunelark
