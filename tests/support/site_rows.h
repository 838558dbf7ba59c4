// The rows of the site list that tests name, looked up by the sites' keys so
// that they follow the table's order wherever a site moves in it.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "resolver/site_table.h"

namespace tunelark {

inline int RowOfSite(std::string_view key) {
  const int row = FindSiteByKey(key);
  if (row < 0) throw std::logic_error("no site with the key " + std::string(key));
  return row;
}

inline const int kHi193Row = RowOfSite("hi193");
inline const int kDjkkRow = RowOfSite("djkk");
inline const int k92ccRow = RowOfSite("92cc");
inline const int kDjrrrRow = RowOfSite("djrrr");
inline const int k3378Row = RowOfSite("3378");
inline const int kHcdjRow = RowOfSite("hcdj");
inline const int kDj97Row = RowOfSite("dj97");
inline const int kMixdjRow = RowOfSite("mixdj");
inline const int kMvpdjRow = RowOfSite("mvpdj");
inline const int kDj520Row = RowOfSite("dj520");
inline const int k9kuRow = RowOfSite("9ku");
inline const int kCcc333Row = RowOfSite("ccc333");
inline const int kMydj99Row = RowOfSite("mydj99");

// The first index past the list: a selection that names no row.
inline constexpr int kPastTheList = static_cast<int>(kSiteCount);

}  // namespace tunelark
