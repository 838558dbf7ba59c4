// Where a song's address is resolved: by the recipe of a row of the site
// list, or by the generic finder, which reads a page of any other site. The
// finder is the last entry of the song sites, after the thirteen rows, and
// has a key like any of them ("generic"), so that records, file names, the
// archive and the list's state file name it as they name a site.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "resolver/site_table.h"

namespace tunelark {

class SongSite {
 public:
  // The generic finder.
  static constexpr SongSite Finder() { return SongSite(static_cast<int>(kSiteCount)); }
  // A row of the site list; nothing for an index outside it.
  static constexpr std::optional<SongSite> OfRow(int row) {
    if (row < 0 || row >= static_cast<int>(kSiteCount)) return std::nullopt;
    return SongSite(row);
  }
  // The entry whose key is `key` (exact: "ccc333", "generic").
  static std::optional<SongSite> OfKey(std::string_view key);

  constexpr bool IsFinder() const { return index_ == static_cast<int>(kSiteCount); }
  // Its row of the site list; only for a site that is not the finder.
  constexpr int Row() const { return index_; }
  // The row's recipe and markers; nullptr for the finder.
  const SiteRow* Recipe() const { return IsFinder() ? nullptr : &SiteTable[static_cast<std::size_t>(index_)]; }
  std::string_view Key() const;

  constexpr bool operator==(const SongSite&) const = default;

  // Every song site in order: the rows of the site list, then the finder.
  static constexpr std::size_t kCount = kSiteCount + 1;
  static constexpr std::array<SongSite, kCount> All() {
    return []<std::size_t... kIndex>(std::index_sequence<kIndex...>) {
      return std::array<SongSite, kCount>{SongSite(static_cast<int>(kIndex))...};
    }(std::make_index_sequence<kCount>{});
  }

 private:
  constexpr explicit SongSite(int index) : index_(index) {}
  int index_;
};

// The finder's key, where a site's key would stand.
inline constexpr std::string_view kFinderKey = "generic";

}  // namespace tunelark
