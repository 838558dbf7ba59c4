// The pages the README's and the man pages' examples show beyond the rows'
// play pages, served by the standalone fixture site so that every example
// runs as printed: a ccc333 play page whose markup changed, a page of no
// known site that marks its audio with og:audio, and one whose host names
// no site at all.
#pragma once

#include "fixture_site.h"

namespace tunelark::testing {

// The audio address of the og:audio page.
inline constexpr const char* kDocumentSongAddress = "http://cdn.example.com/songs/7.mp3";

void ServeDocumentPages(FixtureSite& site);

}  // namespace tunelark::testing
