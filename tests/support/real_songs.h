// Songs that decode, for the standalone fixture site: the tests' generated
// songs only look like audio to a reader of headers, so converting or
// measuring them fails. When the build made real ones (a few seconds of a
// tone in each kind the rows serve), every row's audio address answers
// with the real song of its kind instead.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "fixture_site.h"

namespace tunelark::testing {

// Serves `folder`'s song.mp3, song.m4a and song.wma for each of `addresses`
// whose extension names that kind (song.m4a also for .mp4); returns how
// many got one, 0 when the folder holds none.
int ServeRealSongs(FixtureSite& site, const std::filesystem::path& folder, const std::vector<std::string>& addresses);

}  // namespace tunelark::testing
