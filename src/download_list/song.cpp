/*
 * Says which states still have work to do and what a song's site column shows. One table gives a
 * state's name in the state file, and the state for a name.
 */
#include "download_list/song.h"

#include "download_list/list_texts.h"
#include "resolver/song_site.h"

#include <array>
#include <utility>

namespace tunelark {
namespace {

constexpr std::array<std::pair<SongState, std::string_view>, 8> kStateNames{{
    {SongState::Queued, "queued"},
    {SongState::Resolving, "resolving"},
    {SongState::Downloading, "downloading"},
    {SongState::Converting, "converting"},
    {SongState::Paused, "paused"},
    {SongState::Done, "done"},
    {SongState::Failed, "failed"},
    {SongState::Skipped, "skipped"},
}};

}  // namespace

bool IsActive(SongState state) {
  return state == SongState::Queued || state == SongState::Resolving || state == SongState::Downloading ||
         state == SongState::Converting;
}

std::string_view SiteColumnText(const Song& song) {
  if (song.siteKey == kFinderKey) return kGenericSiteLabel;
  return song.siteKey;
}

std::string_view StateName(SongState state) {
  for (const auto& [known, name] : kStateNames) {
    if (known == state) return name;
  }
  // A state missing from the table gives an empty name. StateNamed gives nothing for an unknown
  // word, and ReadSong then refuses the song.
  return {};
}

std::optional<SongState> StateNamed(std::string_view name) {
  for (const auto& [state, known] : kStateNames) {
    if (known == name) return state;
  }
  return std::nullopt;
}

}  // namespace tunelark
