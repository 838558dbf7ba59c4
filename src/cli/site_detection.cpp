#include "cli/site_detection.h"

#include <algorithm>
#include <charconv>
#include <cstddef>

#include "resolver/site_table.h"
#include "text/ascii.h"

namespace tunelark {

// A number that is a row of the list is that row; anything else, numbers
// beyond the list included ("3378"), is a key.
int ParseSiteArgument(std::string_view argument) {
  unsigned index = 0;
  const auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), index);
  if (!argument.empty() && error == std::errc{} && end == argument.data() + argument.size() &&
      index < SiteTable.size()) {
    return static_cast<int>(index);
  }
  return FindSiteByKey(LowerAscii(argument));
}

std::string SiteKeys(const std::vector<int>& rows) {
  std::string keys;
  for (const int row : rows) {
    if (!keys.empty()) keys += ", ";
    keys += SiteTable[static_cast<std::size_t>(row)].key;
  }
  return keys;
}

std::string SiteKeyList() {
  std::vector<int> rows(SiteTable.size());
  for (std::size_t row = 0; row < rows.size(); ++row) rows[row] = static_cast<int>(row);
  return SiteKeys(rows);
}

std::string SiteRowRange() { return "0 to " + std::to_string(SiteTable.size() - 1); }

}  // namespace tunelark
