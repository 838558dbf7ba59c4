// The pages the README's and the man pages' examples show beyond the rows'
// play pages, served by the standalone fixture site so that every example
// runs as printed: a ccc333 play page whose markup changed, a page of no
// known site that marks its audio with og:audio, and one whose host names
// no site at all, and pages of many songs: a ccc333 ranking of three songs,
// a page of no known site linking two audio files, and an old one whose
// songs are in a Windows Media Player object and a Flash player.
#pragma once

#include <string>

#include "fixture_site.h"

namespace tunelark::testing {

// The audio address of the og:audio page.
inline constexpr const char* kDocumentSongAddress = "http://cdn.example.com/songs/7.mp3";

void ServeDocumentPages(FixtureSite& site);

// The ccc333 ranking page of `count` songs (their pages /dj/ID.htm, IDs
// from 100000, titles "Song ID", audio at mp3.ccc333.com/list/ID.mp3 as
// `song`), with the site's navigation links around them as a real ranking
// has; answers its address.
std::string ServeRankingPage(FixtureSite& site, int count, const std::string& song);

}  // namespace tunelark::testing
