// The songs of the download list a window exports to a car stick.
#pragma once

#include <vector>

#include "car_stick/car_sources.h"
#include "download_list/song.h"

namespace tunelark {

// The finished songs among the selected ones or, with none selected, every
// finished song, in the list's order (`songs` is the list, `selected` the
// ids chosen, in any order). A finished song whose file is gone is left
// out: there is nothing to copy.
std::vector<CarSource> CarSourcesOfList(const std::vector<Song>& songs, const std::vector<SongId>& selected);

}  // namespace tunelark
