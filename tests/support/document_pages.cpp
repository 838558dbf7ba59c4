#include "document_pages.h"

#include <string>

#include "fixture_song.h"

namespace tunelark::testing {

std::string ServeRankingPage(FixtureSite& site, int count, const std::string& song) {
  const std::string ranking = "http://www.ccc333.com/top/" + std::to_string(count) + ".htm";
  std::string page = "<html><head><title>ccc333 top " + std::to_string(count) + "</title></head><body>"
                     "<a href=\"http://www.ccc333.com/\">ccc333</a> <a href=\"/about.htm\">about</a><ol>";
  for (int n = 0; n < count; ++n) {
    const std::string id = std::to_string(100000 + n);
    const std::string audio = "http://mp3.ccc333.com/list/" + id + ".mp3";
    site.Serve("http://www.ccc333.com/dj/" + id + ".htm",
               "<html><head><title>Song " + id + "</title></head><body><a href=\"http://www.ccc333.com/\">ccc333</a>"
               "<script>var righturl=\"" + audio + "\";</script></body></html>");
    site.Serve(audio, song);
    page += "<li><a href=\"/dj/" + id + ".htm\">Song " + id + "</a></li>";
  }
  site.Serve(ranking, page + "</ol></body></html>");
  return ranking;
}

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
  ServeRankingPage(site, 3, FixtureSong("mp3", kFixtureSongBytes));
  site.Serve("http://music.example.com/album/9.html",
             "<html><head><meta charset=\"utf-8\"><title>album</title></head><body>"
             "<a href=\"/files/%E5%A4%9C%E8%89%B2.mp3\">夜色</a> <a href=\"/files/%E8%88%9E%E6%9B%B2.mp3\">舞曲</a>"
             "</body></html>");
  site.Serve("http://music.example.com/files/%E5%A4%9C%E8%89%B2.mp3", FixtureSong("mp3", kFixtureSongBytes));
  site.Serve("http://music.example.com/files/%E8%88%9E%E6%9B%B2.mp3", FixtureSong("mp3", kFixtureSongBytes));
  // An old page: its song in a Windows Media Player object, a second in a
  // Flash player's flashvars, and a download link to the first again.
  site.Serve("http://music.example.com/wmp/5.html",
             "<html><head><meta charset=\"utf-8\"><title>车载 - example</title></head><body>"
             "<object classid=\"clsid:6BF52A52-394A-11D3-B153-00C04F79FAA6\">"
             "<param name=\"URL\" value=\"/files/5.wma\"></object>"
             "<embed src=\"/flash/player.swf\" flashvars=\"mp3=/files/6.mp3&amp;autostart=0\">"
             "<a href=\"/files/5.wma\">下载</a></body></html>");
  site.Serve("http://music.example.com/files/5.wma", FixtureSong("wma", kFixtureSongBytes));
  site.Serve("http://music.example.com/files/6.mp3", FixtureSong("mp3", kFixtureSongBytes));
  // A copy of the ccc333 song's page on a host that names no site.
  if (const auto page = FixtureSite::File("http://www.ccc333.com/dj/12345.htm")) {
    site.Serve("http://example.net/dj/12345.htm", *page);
  }
}

}  // namespace tunelark::testing
