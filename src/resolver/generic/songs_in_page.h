// Every song a page of many songs offers (an album, a ranking, a list):
// what the finder reads for one song, taken whole instead of its first.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tunelark {

struct PageSong {
  std::string audioAddress;  // absolute http or https
  std::string title;         // UTF-8; the file's name where the page gives none of its own
};

struct PageListing {
  // The page's songs, each address once at its first place, in the page's
  // order: a playlist's entries (the page is one), or each <audio> and
  // <source>, old player, flashvars and link to an audio file where it
  // stands, and the tracks of a JSON-LD block together where the block
  // stands.
  std::vector<PageSong> songs;
  // Every link's absolute http or https address, each once, in page order:
  // on a site's page, the songs' own pages are among them.
  std::vector<std::string> links;
};

// `pageAddress`, `contentType` and `bytes` as for FindAudioInPage. Linear
// in the page's length.
PageListing SongsInPage(std::string_view pageAddress, std::optional<std::string_view> contentType,
                        std::string_view bytes);

}  // namespace tunelark
