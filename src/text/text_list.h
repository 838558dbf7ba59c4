// The pieces of a split text, numbered from 1 as the recipes read them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tunelark {

using TextList = std::vector<std::string>;

std::int32_t ListCount(const TextList& list);

// The element at the 1-based `index`; an index outside 1 to ListCount gives
// the empty text, so a recipe reading past a short list gets nothing to cut.
std::string ListItem(const TextList& list, std::int32_t index);

}  // namespace tunelark
