/*
 * 1-based reads of a TextList, with its count clamped to the int32 range.
 */
#include "text/text_list.h"

#include <algorithm>
#include <limits>

namespace tunelark {

std::int32_t ListCount(const TextList& list) {
  constexpr std::size_t kMax = std::numeric_limits<std::int32_t>::max();
  // A list longer than INT32_MAX reports INT32_MAX, so its later items can't be reached.
  return static_cast<std::int32_t>(std::min(list.size(), kMax));
}

std::string ListItem(const TextList& list, std::int32_t index) {
  if (index < 1 || index > ListCount(list)) return {};
  return list[static_cast<std::size_t>(index) - 1];
}

}  // namespace tunelark
