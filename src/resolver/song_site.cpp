/*
 * Finds a song site by its exact key by checking every entry in order; the finder answers with the
 * fixed key instead.
 */
#include "resolver/song_site.h"

namespace tunelark {

std::optional<SongSite> SongSite::OfKey(std::string_view key) {
  for (const SongSite site : SongSite::All()) {
    if (site.Key() == key) return site;
  }
  return std::nullopt;
}

std::string_view SongSite::Key() const { return IsFinder() ? kFinderKey : Recipe()->key; }

}  // namespace tunelark
