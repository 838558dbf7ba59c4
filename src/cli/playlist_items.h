// Which songs of a page of many songs to take, as -I/--playlist-items
// writes them: "1-5,8,-3:" (1-based; a range either way, "-" or ":", its
// ends included; a negative number counts from the last; an open end runs
// to the first or the last; ":STEP" after a range takes every STEP-th).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace tunelark {

struct ItemRange {
  std::optional<long> first;  // 1-based, negative from the end; absent: open
  std::optional<long> last;
  long step = 1;  // never 0; negative walks from `first` down
};

struct PlaylistItems {
  std::vector<ItemRange> ranges;  // as written, in order
};

// Nothing when `spec` is not one (empty, a part empty, a number 0, a step
// 0, a stray character).
std::optional<PlaylistItems> ParsePlaylistItems(std::string_view spec);

// The 1-based places out of `count` songs the items pick, in the order the
// ranges name them, each once; places past the end are none.
std::vector<std::size_t> PickedPlaces(const PlaylistItems& items, std::size_t count);

}  // namespace tunelark
