#include "document_pages.h"

#include <string>

#include "fixture_song.h"

namespace tunelark::testing {

void ServeDocumentPages(FixtureSite& site) {
  // The recipe's end marker is gone: the trace shows which cut failed, and
  // the generic finder still reads the audio out of the script.
  site.Serve("http://www.ccc333.com/play/changed.html",
             "<title>t</title>ccc333 <script>var righturl=\"http://mp3.ccc333.com/2026/12345.mp3\"</script>");
  site.Serve("http://music.example.com/song/7.html",
             "<html><head><meta charset=\"utf-8\"><title>夜色 - example</title>"
             "<meta property=\"og:title\" content=\"夜色\">"
             "<meta property=\"og:audio\" content=\"" + std::string(kDocumentSongAddress) + "\"></head>"
             "<body><p>夜色</p></body></html>");
  site.Serve(kDocumentSongAddress, FixtureSong("mp3", kFixtureSongBytes));
  // A copy of the ccc333 song's page on a host that names no site.
  if (const auto page = FixtureSite::File("http://www.ccc333.com/dj/12345.htm")) {
    site.Serve("http://example.net/dj/12345.htm", *page);
  }
}

}  // namespace tunelark::testing
