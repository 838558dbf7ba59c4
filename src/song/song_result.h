// What came of a song's path: the outcome with its reason, the file, and
// what the resolve found on the way.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "audio/song_audio.h"
#include "resolver/address_resolution.h"
#include "song/song_outcome.h"

namespace tunelark {

struct SongResult {
  SongOutcome outcome = SongOutcome::Failed;
  // Why it failed or was left unfinished, in plain English words.
  std::string reason;
  // The resolve this path ran; absent when the song came resolved.
  std::optional<Resolution> resolution;
  std::string title;  // UTF-8
  std::string audioAddress;
  // The song's file: written, kept, listed in the archive under that name,
  // or left unfinished as it came; empty when no name was reached.
  std::filesystem::path file;
  // A complete download still to be converted (the conversion failed or was
  // stopped): the next run goes on from it.
  std::filesystem::path downloaded;
  std::optional<AudioFacts> audio;  // of a finished song
  // What a user should hear of beside the outcome, in plain words: an
  // archive that could not be written.
  std::vector<std::string> warnings;
};

}  // namespace tunelark
