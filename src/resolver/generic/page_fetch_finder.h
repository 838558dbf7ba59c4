// The finder on a page it fetches itself: the page read as it arrives and
// never held whole, so that a large page costs little more than its
// transfer.
#pragma once

#include <string_view>

#include "resolver/generic/generic_finder.h"

namespace tunelark {

// What FindAudioInPage gives for the page FetchPage(address,
// kAudioProbeBytes) brings, with its Content-Type: an address that
// answers with audio is read no further than its first bytes.
GenericFind FetchAndFindAudio(std::string_view address);

// One more fetch when the address a signal found may be a playlist: its
// path ends in a playlist's extension, or an old player was given it
// without an audio extension. A playlist gives its first song in its
// place, an HLS playlist a failure; anything else leaves `find` as it is.
void FollowPlaylist(GenericFind& find);

}  // namespace tunelark
