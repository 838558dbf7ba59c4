/*
 * Linear search of SiteTable by exact, case-sensitive key; the first match wins.
 */
#include "resolver/site_table.h"

namespace tunelark {

int FindSiteByKey(std::string_view key) {
  for (std::size_t row = 0; row < SiteTable.size(); ++row) {
    if (SiteTable[row].key == key) return static_cast<int>(row);
  }
  return -1;
}

}  // namespace tunelark
